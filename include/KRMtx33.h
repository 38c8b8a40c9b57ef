/* KRMtx33.h - placeholder; filled in by the module that owns it. */
#ifndef KRMTX33_H
#define KRMTX33_H

#include "KRDefs.h"

#endif /* KRMTX33_H */

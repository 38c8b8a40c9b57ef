/* KRVec2.h - placeholder; filled in by the module that owns it. */
#ifndef KRVEC2_H
#define KRVEC2_H

#include "KRDefs.h"

#endif /* KRVEC2_H */

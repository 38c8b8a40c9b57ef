/* KRSystem.h - placeholder; filled in by the module that owns it. */
#ifndef KRSYSTEM_H
#define KRSYSTEM_H

#include "KRDefs.h"

#endif /* KRSYSTEM_H */

/* KRMath.h - placeholder; filled in by the module that owns it. */
#ifndef KRMATH_H
#define KRMATH_H

#include "KRDefs.h"

#endif /* KRMATH_H */

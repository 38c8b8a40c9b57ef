/* KRGraphics.h - placeholder; filled in by the module that owns it. */
#ifndef KRGRAPHICS_H
#define KRGRAPHICS_H

#include "KRDefs.h"

#endif /* KRGRAPHICS_H */

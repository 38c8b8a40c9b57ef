/* KRFrameRateController.h - placeholder; filled in by the module that owns it. */
#ifndef KRFRAMERATECONTROLLER_H
#define KRFRAMERATECONTROLLER_H

#include "KRDefs.h"

#endif /* KRFRAMERATECONTROLLER_H */

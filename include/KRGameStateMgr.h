/* KRGameStateMgr.h - placeholder; filled in by the module that owns it. */
#ifndef KRGAMESTATEMGR_H
#define KRGAMESTATEMGR_H

#include "KRDefs.h"

#endif /* KRGAMESTATEMGR_H */

/*
 * Krondel.h - the whole Krondel API in one include.
 *
 * Compiles as C99 and as C++. Each family has its own header, which may also
 * be included alone.
 */
#ifndef KRONDEL_H
#define KRONDEL_H

#include "KRDefs.h"
#include "KRSystem.h"
#include "KRFrameRateController.h"
#include "KRGameStateMgr.h"
#include "KRInput.h"
#include "KRGraphics.h"
#include "KRVec2.h"
#include "KRMtx33.h"
#include "KRMath.h"

#endif /* KRONDEL_H */

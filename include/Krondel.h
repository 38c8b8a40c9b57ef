/**
 * @file
 * Krondel.h - the whole Krondel API in one include.
 *
 * Compiles as C99 and as C++. Each family has its own header, which may also
 * be included alone.
 */
/**
 * @mainpage Krondel
 *
 * A small C/C++ library for 2D games. A game owns main() and its loop and
 * calls the KR functions, which this reference documents header by header:
 *
 * - KRSystem.h: start-up, the window and the frame bracket
 * - KRFrameRateController.h: frame-rate control and time
 * - KRGameStateMgr.h: the registry of game states
 * - KRInput.h: the keyboard, sampled once per frame
 * - KRGraphics.h: the device and its modes, the camera, triangle lists,
 *   immediate primitives, textures and text
 * - KRVec2.h, KRMtx33.h: 2D vectors and 3x3 matrices
 * - KRMath.h: scalar helpers, distance and overlap tests, swept collision
 * - KRDefs.h: the export macro and the empty operation
 *
 * docs/cheatsheet.md in the source tree lists every function on one line,
 * and the README's "Semantics games trip over" gives the pitfalls.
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

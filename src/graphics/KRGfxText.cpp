/*
 * KRGfxText.cpp - text in the library's one font, placed in back-buffer
 * pixels.
 *
 * Depends on the font that KRGfxInit creates (KRGraphicsState.h) and the
 * window size (KRSystemState.h). The camera and the world transform do not
 * move text: the font draws in pixels and leaves the device's states as they
 * were. Called without a font (before a successful KRSysInit, after
 * KRSysExit) it ends the process with the library's report, not a crash.
 */
#include "KRGraphics.h"
#include "common/KRDiag.h"
#include "graphics/KRGraphicsState.h"
#include "system/KRSystemState.h"

extern "C" {

KR_API void KRGfxPrint(int32_t x, int32_t y, uint32_t colour,
                       const char* pStr) {
    KR_ASSERT_TEXT(pStr, "pStr");
    KR_ASSERT_DEVICE(gKRFont, "KRGfxPrint");
    // The rectangle stops one short of the window's size on both axes.
    RECT rect = {x, y, gKRWinWidth - 1, gKRWinHeight - 1};
    gKRFont->DrawTextA(nullptr, pStr, -1, &rect, DT_LEFT | DT_TOP, colour);
}

}  // extern "C"

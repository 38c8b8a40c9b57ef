/*
 * KREmpty.cpp - the library's empty operation.
 *
 * One function, several exported names sharing its address: the math
 * family's KRMathInit, graphics' KRGfxUpdate and KRGfxCone, and the empty
 * handler that the game-state manager stores in place of a null handler.
 */
#include "KRDefs.h"

extern "C" {

KR_API void KRMathInit(void) {}

KR_API void KRGfxUpdate(void) __attribute__((alias("KRMathInit"), nothrow));
KR_API void KRGfxCone(void) __attribute__((alias("KRMathInit"), nothrow));

}  // extern "C"

/*
 * host/web/web_libc_rand.cpp - rand and srand of the web build: glibc's
 * sequence in place of the browser runtime's own, so that KRRandFloat and
 * a game's own rand draw in the page what they draw on Linux. Linked into
 * the web build only; the runtime's rand then stays out of the program.
 */
#include <stdlib.h>

#include "host/web/web_rand.h"

namespace {

// Made on first use: a game's own static constructors may draw already.
kr::host::GlibcRandom& Generator() {
    static kr::host::GlibcRandom random;
    return random;
}

}  // namespace

extern "C" {

void srand(unsigned seed) { Generator().Seed(seed); }

int rand(void) { return Generator().Next(); }

}  // extern "C"

/*
 * pump/x_input.cpp - the X server side of the benchmarks: focus and key
 * floods through XTest, on a connection of our own (the flood reaches the
 * program's SDL connection as a keyboard's would).
 */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "pump_bench.h"

namespace pump {
namespace {

Display* Connection() {
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

}  // namespace

bool FocusXWindow(unsigned long xid) {
    Display* display = Connection();
    if (display == nullptr) return false;
    XSetInputFocus(display, (Window)xid, RevertToParent, CurrentTime);
    XSync(display, False);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == (Window)xid;
}

double SendKeyFlood(long events) {
    Display* display = Connection();
    int ignored;
    if (display == nullptr ||
        !XTestQueryExtension(display, &ignored, &ignored, &ignored, &ignored))
        return 0;
    KeyCode letters[10];
    for (int i = 0; i < 10; ++i)
        letters[i] = XKeysymToKeycode(display, XK_a + i);
    const KeyCode marker = XKeysymToKeycode(display, XK_F12);
    for (long i = 0; i < events / 2; ++i) {
        XTestFakeKeyEvent(display, letters[i % 10], True, CurrentTime);
        XTestFakeKeyEvent(display, letters[i % 10], False, CurrentTime);
    }
    XTestFakeKeyEvent(display, marker, True, CurrentTime);
    XTestFakeKeyEvent(display, marker, False, CurrentTime);
    XSync(display, False);
    return Now();
}

}  // namespace pump

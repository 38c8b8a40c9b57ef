/*
 * x_events.c - what the end-to-end tests of the message pump do to a
 * window on an X server, faster than xdotool can:
 *
 *   x_events flood <events> [key...]   XTest key events, a press and its
 *                                      release for each key in turn (default
 *                                      the letters a to j), sent in one go
 *   x_events moves <window> <events>   XTest pointer moves inside the
 *                                      window, back and forth along its
 *                                      diagonal, sent in one go
 *   x_events close <window>            the close button as a window manager
 *                                      presses it: a WM_DELETE_WINDOW
 *                                      ClientMessage (xdotool windowclose
 *                                      destroys the window instead)
 *
 * The window is an X window id, decimal or 0x hexadecimal (xdotool search
 * prints them). Depends on Xlib and the XTest extension; prints the time
 * the events were flushed to the server (CLOCK_MONOTONIC seconds) so that a
 * driver can measure from it.
 */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static int Usage(void) {
    fprintf(stderr, "usage: x_events flood <events> [key...] | moves <window> <events>"
                    " | close <window>\n");
    return 2;
}

static int Flood(Display* display, long events, int keyCount, char** keys) {
    static const char* const kDefault[] = {"a", "b", "c", "d", "e",
                                           "f", "g", "h", "i", "j"};
    KeyCode codes[64];
    int count = 0;
    int dummy;
    long i;
    if (!XTestQueryExtension(display, &dummy, &dummy, &dummy, &dummy)) {
        fprintf(stderr, "x_events: the server has no XTest\n");
        return 1;
    }
    for (i = 0; i < (keyCount ? keyCount : 10) && count < 64; ++i) {
        const char* name = keyCount ? keys[i] : kDefault[i];
        const KeySym sym = XStringToKeysym(name);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (code == 0) {
            fprintf(stderr, "x_events: no key %s\n", name);
            return 1;
        }
        codes[count++] = code;
    }
    /* Presses and releases alternate, so every key is up at the end. */
    for (i = 0; i < events / 2; ++i) {
        XTestFakeKeyEvent(display, codes[i % count], True, CurrentTime);
        XTestFakeKeyEvent(display, codes[i % count], False, CurrentTime);
    }
    XSync(display, False);
    printf("%.6f\n", Now());
    return 0;
}

static int Moves(Display* display, Window window, long events) {
    XWindowAttributes attributes;
    Window child;
    int x, y, dummy;
    long i;
    if (!XTestQueryExtension(display, &dummy, &dummy, &dummy, &dummy)) {
        fprintf(stderr, "x_events: the server has no XTest\n");
        return 1;
    }
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child)) {
        fprintf(stderr, "x_events: no window %lu\n", (unsigned long)window);
        return 1;
    }
    /* Every move lands on another pixel of the window, so that none is
       a move to where the pointer already is. */
    for (i = 0; i < events; ++i) {
        const int step = (int)(i % 64);
        const int offset = 8 + (step <= 32 ? step : 64 - step);
        XTestFakeMotionEvent(display, -1, x + offset, y + offset, CurrentTime);
    }
    XSync(display, False);
    printf("%.6f\n", Now());
    return 0;
}

static int Close(Display* display, Window window) {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display, window, False, NoEventMask, &event)) {
        fprintf(stderr, "x_events: the close request was not sent\n");
        return 1;
    }
    XSync(display, False);
    printf("%.6f\n", Now());
    return 0;
}

int main(int argc, char** argv) {
    Display* display;
    int status;
    if (argc < 3) return Usage();
    display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "x_events: cannot open the display\n");
        return 1;
    }
    if (strcmp(argv[1], "flood") == 0)
        status = Flood(display, atol(argv[2]), argc - 3, argv + 3);
    else if (strcmp(argv[1], "moves") == 0 && argc >= 4)
        status = Moves(display, (Window)strtoul(argv[2], NULL, 0), atol(argv[3]));
    else if (strcmp(argv[1], "close") == 0)
        status = Close(display, (Window)strtoul(argv[2], NULL, 0));
    else
        status = Usage();
    XCloseDisplay(display);
    return status;
}

/*
 * win32/win32_queue.cpp - the thread's message queue and what feeds it:
 * PostMessageA, PeekMessageA, TranslateMessage, DispatchMessageA,
 * SendMessageA, DefWindowProcA, PostQuitMessage, and the host events that
 * become messages.
 *
 * One queue per thread, in two lanes as on Windows: posted messages
 * (PostMessageA, TranslateMessage's WM_CHAR, and the host's close requests
 * and window moves and sizes) and input (keys and mouse, win32_input_lane.h).
 * A message is looked for in this order: posted messages (oldest first),
 * the quit request, input (oldest first), then WM_PAINT for an invalid
 * visible window; WM_QUIT and WM_PAINT are made up when they are
 * retrieved, never stored. So the close button is heard ahead of any
 * backlog of keys. Each lane holds kQueueLimit messages; a post beyond
 * fails, but the host's close requests and window states are never
 * dropped (one of each kind waits per window, the newest) and input drops
 * whole presses (win32_input_lane.h). Host events are read into the queue
 * of the thread that pumps the host. Sent messages call the window
 * procedure at once. There are no timers, hooks or cross-thread sends.
 */
#include <time.h>

#include <deque>

#include "win32/win32_input_lane.h"
#include "win32/win32_windows.h"

namespace kr::win32 {
namespace {

struct Queue {
    std::deque<MSG> posted;
    InputLane input{kQueueLimit};
    bool quitRequested = false;
    int exitCode = 0;
    // What TranslateMessage needs to know of the keyboard: the modifiers
    // as of the last key message retrieved, like Windows's key state.
    KeyModifiers mods;
    bool leftShift = false, rightShift = false;
    bool leftControl = false, rightControl = false;
    bool leftAlt = false, rightAlt = false;
    // Mouse buttons held (MK_*), from host button events.
    WPARAM buttons = 0;
    POINT cursor = {0, 0};  // screen position of the pointer
};

thread_local Queue tQueue;

// The filter hWnd that selects messages posted to no window.
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(-1);

bool InRange(UINT message, UINT low, UINT high) {
    if (low == 0 && high == 0) return true;
    return message >= low && message <= high;
}

bool MatchesWindow(HWND messageWindow, HWND filter) {
    if (filter == nullptr) return true;
    if (filter == kThreadMessagesOnly) return messageWindow == nullptr;
    return messageWindow == filter;
}

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = MessageTime();
    m.pt = tQueue.cursor;
    return m;
}

bool Post(const MSG& m) {
    if (tQueue.posted.size() >= kQueueLimit) return false;
    tQueue.posted.push_back(m);
    return true;
}

// The host's close requests and window states go past the bound: a game
// must hear of them whatever it posted itself. One of each kind waits per
// window; a newer state replaces the waiting one's parameters.
void PostWindowState(const MSG& m) {
    for (MSG& waiting : tQueue.posted) {
        if (waiting.hwnd == m.hwnd && waiting.message == m.message) {
            waiting.wParam = m.wParam;
            waiting.lParam = m.lParam;
            return;
        }
    }
    tQueue.posted.push_back(m);
}

// Keeps the modifier state in step with the key messages the program
// takes off the queue.
void TrackModifiers(const MSG& m) {
    if (m.message != WM_KEYDOWN && m.message != WM_KEYUP) return;
    Queue& q = tQueue;
    const bool down = m.message == WM_KEYDOWN;
    const uint8_t dik = DikFromKeyParam(m.lParam);
    switch (dik) {
        case 0x2A: q.leftShift = down; break;
        case 0x36: q.rightShift = down; break;
        case 0x1D: q.leftControl = down; break;
        case 0x9D: q.rightControl = down; break;
        case 0x38: q.leftAlt = down; break;
        case 0xB8: q.rightAlt = down; break;
        case 0x3A:
            // Caps Lock toggles on the press itself, not on auto-repeat.
            if (down && !((m.lParam >> 30) & 1))
                q.mods.capsLock = !q.mods.capsLock;
            break;
        default: break;
    }
    q.mods.shift = q.leftShift || q.rightShift;
    q.mods.control = q.leftControl || q.rightControl;
    q.mods.alt = q.leftAlt || q.rightAlt;
}

void OnHostEvent(const host::Event& event, void*) {
    WindowRecord* window = FindWindowByHost(event.window);
    // Keys typed with no window named go where keys go: the active window.
    if (window == nullptr && (event.type == host::Event::kKeyDown ||
                              event.type == host::Event::kKeyUp))
        window = FindWindowRecord(ActiveWindow());
    if (window == nullptr || window->destroying) return;
    const HWND hwnd = window->handle;
    switch (event.type) {
        case host::Event::kClose:
            PostWindowState(MakeMessage(hwnd, WM_CLOSE, 0, 0));
            break;
        case host::Event::kKeyDown:
        case host::Event::kKeyUp: {
            const bool down = event.type == host::Event::kKeyDown;
            if (event.dik == 0) break;
            const bool repeat = down && event.repeat;
            tQueue.input.PostKey(MakeMessage(hwnd, down ? WM_KEYDOWN : WM_KEYUP,
                                             VirtualKeyFromDik(event.dik),
                                             KeyParam(event.dik, down, repeat)),
                                 event.dik, repeat);
            break;
        }
        case host::Event::kFocusGained:
            ChangeActiveWindow(hwnd);
            break;
        case host::Event::kFocusLost:
            if (ActiveWindow() == hwnd) ChangeActiveWindow(nullptr);
            break;
        case host::Event::kMinimized:
            window->minimized = true;
            break;
        case host::Event::kRestored:
            window->minimized = false;
            InvalidateWhole(window, true);
            break;
        case host::Event::kMoved:
            PostWindowState(MakeMessage(hwnd, WM_MOVE, 0, MAKELPARAM(event.x, event.y)));
            break;
        case host::Event::kResized:
            PostWindowState(MakeMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                                        MAKELPARAM(event.x, event.y)));
            InvalidateWhole(window, true);
            break;
        case host::Event::kExposed:
            InvalidateWhole(window, false);
            break;
        case host::Event::kMouseMove: {
            int wx = 0, wy = 0;
            host::GetWindowPosition(window->host, &wx, &wy);
            tQueue.cursor = POINT{wx + event.x, wy + event.y};
            tQueue.input.PostMove(MakeMessage(hwnd, WM_MOUSEMOVE, tQueue.buttons,
                                              MAKELPARAM(event.x, event.y)));
            break;
        }
        case host::Event::kMouseButton: {
            WPARAM flag = 0;
            UINT message = 0;
            int button = 0;  // PostButton's index: 0 left, 1 right
            if (event.button == 1) {
                flag = MK_LBUTTON;
                message = event.pressed ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            } else if (event.button == 3) {
                flag = MK_RBUTTON;
                message = event.pressed ? WM_RBUTTONDOWN : WM_RBUTTONUP;
                button = 1;
            } else {
                break;
            }
            if (event.pressed)
                tQueue.buttons |= flag;
            else
                tQueue.buttons &= ~flag;
            tQueue.input.PostButton(MakeMessage(hwnd, message, tQueue.buttons,
                                                MAKELPARAM(event.x, event.y)),
                                    button, event.pressed);
            break;
        }
        case host::Event::kText:  // WM_CHAR comes from TranslateMessage
        case host::Event::kQuit:  // closing goes through WM_CLOSE
        case host::Event::kNone:
            break;
    }
}

// Copies the oldest posted message that passes the filters into *out,
// removing it if asked; false when none does.
bool TakeFirst(std::deque<MSG>* lane, MSG* out, HWND filter, UINT low, UINT high,
               bool remove) {
    for (auto it = lane->begin(); it != lane->end(); ++it) {
        if (!MatchesWindow(it->hwnd, filter) || !InRange(it->message, low, high))
            continue;
        *out = *it;
        if (remove) lane->erase(it);
        return true;
    }
    return false;
}

// The same for the input lane.
bool TakeFirstInput(MSG* out, HWND filter, UINT low, UINT high, bool remove) {
    return tQueue.input.TakeFirst(
        [&](const MSG& m) {
            return MatchesWindow(m.hwnd, filter) && InRange(m.message, low, high);
        },
        out, remove);
}

// The first window (oldest first) whose WM_PAINT is due, or null.
WindowRecord* WindowToPaint(HWND filter) {
    for (size_t i = 0; i < WindowCount(); ++i) {
        WindowRecord* w = WindowAt(i);
        if (w->visible && w->invalid && !w->destroying &&
            MatchesWindow(w->handle, filter))
            return w;
    }
    return nullptr;
}

}  // namespace

void ConnectHostEvents() { host::SetEventSink(OnHostEvent, nullptr); }

void DropMessagesFor(HWND hwnd) {
    std::deque<MSG>& posted = tQueue.posted;
    for (auto it = posted.begin(); it != posted.end();) {
        if (it->hwnd == hwnd)
            it = posted.erase(it);
        else
            ++it;
    }
    tQueue.input.DropFor(hwnd);
}

size_t PendingMessageCount() {
    return tQueue.posted.size() + tQueue.input.Size();
}

void ClearMessageQueue() { tQueue = Queue(); }

DWORD MessageTime() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (DWORD)((uint64_t)now.tv_sec * 1000u + (uint64_t)now.tv_nsec / 1000000u);
}

}  // namespace kr::win32

using namespace kr;
using namespace kr::win32;

extern "C" {

KR_PLATFORM_API BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam,
                                  LPARAM lParam) {
    if (hWnd != nullptr && FindWindowRecord(hWnd) == nullptr) return FALSE;
    return Post(MakeMessage(hWnd, Msg, wParam, lParam)) ? TRUE : FALSE;
}

KR_PLATFORM_API void PostQuitMessage(int nExitCode) {
    tQueue.quitRequested = true;
    tQueue.exitCode = nExitCode;
}

KR_PLATFORM_API BOOL PeekMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin,
                                  UINT wMsgFilterMax, UINT wRemoveMsg) {
    if (lpMsg == nullptr) return FALSE;
    host::Pump();
    const bool remove = (wRemoveMsg & PM_REMOVE) != 0;
    if (TakeFirst(&tQueue.posted, lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, remove))
        return TRUE;
    const bool threadMessages = hWnd == nullptr || hWnd == kThreadMessagesOnly;
    if (tQueue.quitRequested && threadMessages &&
        InRange(WM_QUIT, wMsgFilterMin, wMsgFilterMax)) {
        *lpMsg = MakeMessage(nullptr, WM_QUIT, (WPARAM)(intptr_t)tQueue.exitCode, 0);
        if (remove) tQueue.quitRequested = false;
        return TRUE;
    }
    if (TakeFirstInput(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, remove)) {
        if (remove) TrackModifiers(*lpMsg);
        return TRUE;
    }
    if (InRange(WM_PAINT, wMsgFilterMin, wMsgFilterMax)) {
        // WM_PAINT stays due until the window is validated, removed or not.
        if (WindowRecord* w = WindowToPaint(hWnd)) {
            *lpMsg = MakeMessage(w->handle, WM_PAINT, 0, 0);
            return TRUE;
        }
    }
    return FALSE;
}

KR_PLATFORM_API BOOL TranslateMessage(const MSG* lpMsg) {
    if (lpMsg == nullptr) return FALSE;
    if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_KEYUP &&
        lpMsg->message != WM_SYSKEYDOWN && lpMsg->message != WM_SYSKEYUP)
        return FALSE;
    if (lpMsg->message == WM_KEYDOWN) {
        const char c = CharFromVirtualKey((UINT)lpMsg->wParam, tQueue.mods);
        // WM_CHAR is posted, so it comes ahead of the input behind its key;
        // lParam, repeat count included, is the key's: a held key's folded
        // repeats type as many characters.
        if (c != 0) {
            MSG m = *lpMsg;
            m.message = WM_CHAR;
            m.wParam = (WPARAM)(unsigned char)c;
            Post(m);
        }
    }
    return TRUE;
}

KR_PLATFORM_API LRESULT DispatchMessageA(const MSG* lpMsg) {
    if (lpMsg == nullptr) return 0;
    WindowRecord* window = FindWindowRecord(lpMsg->hwnd);
    if (window == nullptr) return 0;
    return window->proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam,
                        lpMsg->lParam);
}

KR_PLATFORM_API LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam,
                                     LPARAM lParam) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) return 0;
    return window->proc(hWnd, Msg, wParam, lParam);
}

KR_PLATFORM_API LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam,
                                       LPARAM lParam) {
    switch (Msg) {
        case WM_CLOSE:
            DestroyWindow(hWnd);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            if (BeginPaint(hWnd, &ps) != nullptr) EndPaint(hWnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_SETTEXT:
            return SetWindowTextA(hWnd, (LPCSTR)lParam);
        case WM_GETTEXT:
            return GetWindowTextA(hWnd, (LPSTR)lParam, (int)wParam);
        default:
            return 0;
    }
}

}  // extern "C"

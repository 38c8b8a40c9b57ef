// Failure reports: with KRONDEL_DEBUG=1 each failure met gives one line on
// standard error naming the step, the call and the reason; without it
// standard error stays empty and standard output is the same, byte for byte.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "KRGraphics.h"
#include "KRSystem.h"
#include "fault/fault.h"
#include "report/report.h"
#include "support/child.h"

using kr::fault::Op;
using kr::test::ChildResult;
using kr::test::RunInChild;

namespace {

constexpr char kErrMark[] = "\n--- standard error ---\n";

struct Output {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs body in a child with KRONDEL_DEBUG as given (null: unset) and its
// standard error in a file, appended to standard output behind a mark.
Output RunWith(const char* setting, void (*body)()) {
    ChildResult r = RunInChild([&] {
        if (setting)
            setenv("KRONDEL_DEBUG", setting, 1);
        else
            unsetenv("KRONDEL_DEBUG");
        kr::report::Reload();
        FILE* err = tmpfile();
        if (err == nullptr || dup2(fileno(err), 2) < 0) _exit(4);
        body();
        fflush(stdout);
        fflush(stderr);
        rewind(err);
        printf("%s", kErrMark);
        int ch;
        while ((ch = fgetc(err)) != EOF) putchar(ch);
    });
    Output o;
    EXPECT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.out;
    o.exitCode = r.exitCode;
    const size_t mark = r.out.rfind(kErrMark);
    if (mark == std::string::npos) {
        ADD_FAILURE() << "no mark in the child's output:\n" << r.out;
        o.out = r.out;
        return o;
    }
    o.out = r.out.substr(0, mark);
    o.err = r.out.substr(mark + sizeof kErrMark - 1);
    return o;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "Krondel: " + line + "\n";
    return text;
}

LRESULT CALLBACK RefuseCreate(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_CREATE) return -1;
    return DefWindowProcA(window, message, w, l);
}

void AddTriangle() {
    KRGfxTriAdd(0, 0, 0xFFFFFFFF, 0, 0, 1, 0, 0xFFFFFFFF, 1, 0, 0, 1,
                0xFFFFFFFF, 0, 1);
}

struct Case {
    const char* name;
    void (*body)();
    std::vector<std::string> lines;  // expected with KRONDEL_DEBUG=1
};

const Case kCases[] = {
    {"window class registered already",
     [] {
         WNDCLASSA wc = {};
         wc.lpfnWndProc = DefWindowProcA;
         wc.lpszClassName = "Window Class";
         RegisterClassA(&wc);
         printf("init %d\n", KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr));
     },
     {"RegisterClassA: class \"Window Class\" is already registered for this "
      "instance",
      "KRSysInit: RegisterClassA(\"Window Class\") failed"}},
    {"window procedure refuses WM_CREATE",
     [] {
         printf("init %d\n",
                KRSysInit(nullptr, SW_SHOW, 320, 240, RefuseCreate));
     },
     {"CreateWindowExA: the window procedure refused WM_CREATE (returned -1)",
      "KRSysInit: CreateWindowExA (320 x 240) failed",
      "KRSysInit: graphics start-up (KRGfxInit) failed"}},
    {"device refused",
     [] {
         kr::fault::FailNext(Op::CreateDevice);
         printf("init %d\n", KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr));
         // Frames run on without a device; that is said once.
         for (int i = 0; i < 3; ++i) {
             KRSysFrameStart();
             KRSysFrameEnd();
         }
     },
     {"KRSysInit: graphics start-up (KRGfxInit) failed",
      "KRSysFrameStart: no device (KRSysInit failed or KRSysExit ran): "
      "frames are not drawn"}},
    {"keyboard refused",
     [] {
         kr::fault::FailNext(Op::DirectInput8Create);
         printf("init %d\n", KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr));
     },
     {"KRSysInit: keyboard start-up (KRInputInit) failed"}},
    {"triangle lists refused",
     [] {
         if (!KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr)) return;
         KRGfxTriStart();
         printf("empty %p\n", (void*)KRGfxTriEnd());
         // A refused list stays started, with what it had staged.
         AddTriangle();
         AddTriangle();
         kr::fault::FailNext(Op::CreateVertexBuffer);
         printf("refused %p\n", (void*)KRGfxTriEnd());
         kr::fault::FailNext(Op::VertexBufferLock);
         printf("not locked %p\n", (void*)KRGfxTriEnd());
         KRGfxTriList* list = KRGfxTriEnd();
         printf("made %d\n", list != nullptr);
         KRSysExit();
     },
     {"KRGfxTriEnd: no triangle staged since KRGfxTriStart "
      "(CreateVertexBuffer refuses 0 bytes)",
      "KRGfxTriEnd: CreateVertexBuffer refused 144 bytes (staged triangles: 2)",
      "KRGfxTriEnd: the vertex buffer's Lock failed"}},
    {"nothing fails", [] {
         if (!KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr)) return;
         KRSysFrameStart();
         KRSysFrameEnd();
         KRSysExit();
     },
     {}},
};

}  // namespace

TEST(FailureReport, EachFailureGivesItsLineOnlyWhenAskedFor) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Output on = RunWith("1", c.body);
        EXPECT_EQ(on.exitCode, 0) << on.out;
        EXPECT_EQ(on.err, Lines(c.lines));
        // Unset, or set to anything but 1: nothing on standard error and
        // the very same standard output.
        for (const char* setting : {(const char*)nullptr, "0", ""}) {
            SCOPED_TRACE(setting ? setting : "unset");
            const Output off = RunWith(setting, c.body);
            EXPECT_EQ(off.exitCode, 0) << off.out;
            EXPECT_EQ(off.err, "");
            EXPECT_EQ(off.out, on.out);
        }
    }
}

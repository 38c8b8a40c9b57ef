// Calls that need the device, made before a successful KRSysInit or after
// KRSysExit: the library's KR_ASSERT_MESG report naming the call, exit 1,
// never a crash.
#include <gtest/gtest.h>

#include <string>

#include "KRGraphics.h"
#include "KRSystem.h"
#include "fault/fault.h"
#include "support/child.h"

using kr::test::ChildResult;
using kr::test::Contains;
using kr::test::HasPrefix;
using kr::test::RunInChild;

namespace {

void DrawTriangleList() {
    KRGfxTriStart();
    KRGfxTriAdd(0, 0, 0xFFFFFFFF, 0, 0, 1, 0, 0xFFFFFFFF, 1, 0, 0, 1,
                0xFFFFFFFF, 0, 1);
    KRGfxTriList* list = KRGfxTriEnd();
    if (list == nullptr) return;
    printf("list\n");
    KRSysExit();
    KRGfxTriDraw(list);
}

}  // namespace

TEST(DeviceNeeded, CallsWithoutTheDeviceEndTheProgramNamingTheCall) {
    const std::string banner = "Krondel version: 1.04\n";
    struct Case {
        const char* name;
        void (*body)();
        const char* expr;
        const char* call;
        std::string before;  // standard output ahead of the report
    } const cases[] = {
        {"print before start-up", [] { KRGfxPrint(10, 10, 0xFFFFFFFF, "hi"); },
         "gKRFont", "KRGfxPrint", ""},
        {"end a list before start-up",
         [] {
             KRGfxTriStart();
             KRGfxTriEnd();
         },
         "gKRD3DDevice", "KRGfxTriEnd", ""},
        {"print after shut-down",
         [] {
             if (!KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr)) return;
             KRSysExit();
             KRGfxPrint(10, 10, 0xFFFFFFFF, "hi");
         },
         "gKRFont", "KRGfxPrint", banner},
        {"draw a list after shut-down",
         [] {
             if (!KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr)) return;
             DrawTriangleList();
         },
         "gKRD3DDevice", "KRGfxTriDraw", banner + "list\n"},
        // The device was made, the font was not: start-up failed all the
        // same, and text must not reach the missing font.
        {"print after a failed start-up",
         [] {
             kr::fault::FailNext(kr::fault::Op::CreateFont);
             if (KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr)) return;
             KRGfxPrint(10, 10, 0xFFFFFFFF, "hi");
         },
         "gKRFont", "KRGfxPrint", banner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildResult r = RunInChild(c.body);
        ASSERT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.out;
        EXPECT_EQ(r.exitCode, 1) << r.out;
        const std::string report = r.out.substr(
            std::min(r.out.size(), c.before.size()));
        EXPECT_EQ(r.out.substr(0, c.before.size()), c.before) << r.out;
        EXPECT_TRUE(HasPrefix(report, std::string("KR_ASSERT_MESG: ") +
                                          c.expr + "\nLine: "))
            << r.out;
        EXPECT_TRUE(Contains(report, std::string("\nFunc: ") + c.call + "\n"))
            << r.out;
        EXPECT_TRUE(Contains(report, "\nFile: ")) << r.out;
        const std::string mesg = std::string("\nMesg: ") + c.call +
                                 " needs the device: call it between a "
                                 "successful KRSysInit and KRSysExit\n";
        ASSERT_GE(report.size(), mesg.size());
        EXPECT_EQ(report.substr(report.size() - mesg.size()), mesg) << r.out;
    }
}

// The check reads the device as it is now: after a second, successful
// start-up the same calls work again.
TEST(DeviceNeeded, AStartUpAfterShutDownServesTheCallsAgain) {
    const ChildResult r = RunInChild([] {
        if (!KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr)) return;
        KRSysExit();
        if (!KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr)) return;
        KRSysFrameStart();
        KRGfxPrint(10, 10, 0xFFFFFFFF, "hi");
        KRGfxTriStart();
        KRGfxTriAdd(0, 0, 0xFFFFFFFF, 0, 0, 1, 0, 0xFFFFFFFF, 1, 0, 0, 1,
                    0xFFFFFFFF, 0, 1);
        KRGfxTriList* list = KRGfxTriEnd();
        if (list == nullptr) return;
        KRGfxTriDraw(list);
        KRGfxTriFree(list);
        KRSysFrameEnd();
        KRSysExit();
        printf("drawn\n");
    });
    ASSERT_TRUE(r.exited) << r.out;
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out, "Krondel version: 1.04\nKrondel version: 1.04\ndrawn\n");
}

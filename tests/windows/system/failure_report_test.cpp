// Failure reports and device checks on the real Win32 and Direct3D 9
// (under Wine): with KRONDEL_DEBUG=1 a texture that fails gives its line
// on standard error, without it standard error stays empty; calls that
// need the device, made without one, end the program with the library's
// report on standard output and exit code 1.
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <string>

#include "KRGraphics.h"
#include "KRSystem.h"
#include "support/report_child.h"

using kr::test::ChildResult;
using kr::test::Contains;
using kr::test::HasPrefix;
using kr::test::ReportLines;
using kr::test::ReportOutput;
using kr::test::RunInChild;
using kr::test::RunWithReports;

namespace {

// The outcome goes to standard output, so the test can compare it between runs with reports on and
// off. A failed load hands its null straight on to KRGfxTextureUnload, so the three failing paths
// exercise that call too.
void Load(const char* path) {
    KRGfxTexture* texture = KRGfxTextureLoad(path);
    printf("%s: %s\n", path, texture ? "loaded" : "null");
    KRGfxTextureUnload(texture);
}

// Each call here that fails must give one line on standard error, in this order; the test compares
// the whole text, so a step added, dropped or moved needs the same change in its list.
void TexturesThatFail() {
    // Only the eight signature bytes are those of a PNG. The stream is a temporary, closed at the
    // end of this statement, so the file is complete on disk before it is loaded.
    std::ofstream("corrupt.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n", 8) << "not a png at all";
    if (KRSysInit(GetModuleHandleA(nullptr), SW_SHOW, 320, 240, nullptr) != 1)
        return;
    Load("no-such-file.png");
    Load("corrupt.png");
    // The current directory exists but is no file, which gives a third reason beside the missing
    // and the corrupt one.
    Load(".");
    const uint32_t texel = 0xFF336699;
    KRGfxTexture* texture = KRGfxTextureLoadFromMemory(&texel, 1, 1);
    // The texture itself is good; the save fails because its folder does not exist.
    KRGfxSaveTextureToFile(texture, "no-such-folder\\shot.png");
    KRGfxTextureUnload(texture);
    KRSysExit();
}

}  // namespace

TEST(WindowsFailureReport, TexturesThatFailNameThePathAndTheReason) {
    const ReportOutput on = RunWithReports("1", TexturesThatFail);
    EXPECT_EQ(on.exitCode, 0) << on.out;
    EXPECT_EQ(on.err,
              ReportLines({"D3DXCreateTextureFromFileA: \"no-such-file.png\": "
                           "not found",
                           "D3DXCreateTextureFromFileA: \"corrupt.png\": "
                           "corrupt PNG",
                           "D3DXCreateTextureFromFileA: \".\": "
                           "not a regular file",
                           "D3DXSaveTextureToFileA: "
                           "\"no-such-folder\\shot.png\": not found"}));
    // Turning reports off may change standard error only: the exit code and the printed outcomes
    // must match the run with reports on.
    for (const char* setting : {"", "0"}) {
        SCOPED_TRACE(*setting ? setting : "unset");
        const ReportOutput off = RunWithReports(setting, TexturesThatFail);
        EXPECT_EQ(off.exitCode, 0) << off.out;
        EXPECT_EQ(off.err, "");
        EXPECT_EQ(off.out, on.out);
    }
}

TEST(WindowsDeviceNeeded, TextAndListsWithoutTheDeviceEndTheProgram) {
    struct Case {
        const char* name;
        void (*body)();
        const char* expr;
        const char* call;
    } const cases[] = {
        {"print before start-up", [] { KRGfxPrint(10, 10, 0xFFFFFFFF, "hi"); },
         "gKRFont", "KRGfxPrint"},
        {"draw before start-up",
         [] {
             // A zeroed list will do, as the case expects the missing device to end the program.
             KRGfxTriList list = {};
             KRGfxTriDraw(&list);
         },
         "gKRD3DDevice", "KRGfxTriDraw"},
        {"print after shut-down",
         [] {
             if (!KRSysInit(GetModuleHandleA(nullptr), SW_SHOW, 320, 240,
                            nullptr))
                 return;
             KRSysExit();
             KRGfxPrint(10, 10, 0xFFFFFFFF, "hi");
         },
         "gKRFont", "KRGfxPrint"},
        {"draw after shut-down",
         [] {
             if (!KRSysInit(GetModuleHandleA(nullptr), SW_SHOW, 320, 240,
                            nullptr))
                 return;
             KRGfxTriStart();
             KRGfxTriAdd(0, 0, 0xFFFFFFFF, 0, 0, 1, 0, 0xFFFFFFFF, 1, 0, 0, 1,
                         0xFFFFFFFF, 0, 1);
             // Made while the device is there and kept past KRSysExit, so the later draw gets a
             // real list and lacks only the device.
             KRGfxTriList* list = KRGfxTriEnd();
             if (!list) return;
             KRSysExit();
             KRGfxTriDraw(list);
         },
         "gKRD3DDevice", "KRGfxTriDraw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildResult r = RunInChild(c.body);
        ASSERT_TRUE(r.exited) << r.out;
        EXPECT_EQ(r.exitCode, 1) << r.out;
        // Behind the banner, if start-up ran, and nothing else.
        const size_t at = r.out.find("KR_ASSERT_MESG: ");
        // This has to stop the test: substr throws when given npos.
        ASSERT_NE(at, std::string::npos) << r.out;
        const std::string report = r.out.substr(at);
        // The prefix ends at "Line: ", leaving the number open, so edits to the library's source
        // don't break the test. The first case expects "KR_ASSERT_MESG: gKRFont", then "Line: " on
        // the next line.
        EXPECT_TRUE(HasPrefix(report, std::string("KR_ASSERT_MESG: ") +
                                          c.expr + "\nLine: "))
            << r.out;
        // The line breaks on both sides make the whole function name match, not just a part of it.
        EXPECT_TRUE(Contains(report, std::string("\nFunc: ") + c.call + "\n"))
            << r.out;
        EXPECT_TRUE(Contains(report, std::string("\nMesg: ") + c.call +
                                         " needs the device: call it between "
                                         "a successful KRSysInit and "
                                         "KRSysExit\n"))
            << r.out;
        const std::string before = r.out.substr(0, at);
        EXPECT_TRUE(before.empty() || before == "Krondel version: 1.04\n")
            << r.out;
    }
}

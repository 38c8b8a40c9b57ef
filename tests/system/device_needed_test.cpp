// Calls that need the device, made before a successful KRSysInit or after
// KRSysExit: the library's KR_ASSERT_MESG report naming the call, exit 1,
// never a crash.
#include <gtest/gtest.h>

#include <string>

#include "KRGraphics.h"
#include "KRMtx33.h"
#include "KRSystem.h"
#include "fault/fault.h"
#include "support/child.h"

using kr::test::ChildResult;
using kr::test::Contains;
using kr::test::HasPrefix;
using kr::test::RunInChild;

namespace {

const std::string kBanner = "Krondel version: 1.04\n";
const uint32_t kTexel = 0xFFFFFFFF;

void StageTriangle() {
    KRGfxTriAdd(0, 0, 0xFFFFFFFF, 0, 0, 1, 0, 0xFFFFFFFF, 1, 0, 0, 1,
                0xFFFFFFFF, 0, 1);
}

// What a game may still hold when the device is gone: a list and a
// texture made while it was there (before start-up, a record it made up).
KRGfxTriList sBlankList = {};
KRGfxTriList* sList = &sBlankList;
KRGfxTexture sBlankTexture = {};
KRGfxTexture* sTexture = &sBlankTexture;

void MakeHeldObjects() {
    KRGfxTriStart();
    StageTriangle();
    if (KRGfxTriList* list = KRGfxTriEnd()) sList = list;
    if (KRGfxTexture* texture = KRGfxTextureLoadFromMemory(&kTexel, 1, 1))
        sTexture = texture;
}

struct Call {
    const char* name;  // as the report gives it
    const char* expr;  // the reference checked
    void (*call)();
};

// Every call that checks the device.
const Call kCalls[] = {
    {"KRGfxPrint", "gKRFont", [] { KRGfxPrint(10, 10, 0xFFFFFFFF, "hi"); }},
    {"KRGfxTriEnd", "gKRD3DDevice",
     [] {
         KRGfxTriStart();
         StageTriangle();
         KRGfxTriEnd();
     }},
    {"KRGfxTriDraw", "gKRD3DDevice", [] { KRGfxTriDraw(sList); }},
    {"KRGfxSetBlendMode", "gKRD3DDevice",
     [] { KRGfxSetBlendMode(KR_GFX_BM_ADD); }},
    {"KRGfxSetTextureMode", "gKRD3DDevice",
     [] { KRGfxSetTextureMode(KR_GFX_TM_LINEAR); }},
    {"KRGfxTextureLoad", "gKRD3DDevice",
     [] { KRGfxTextureLoad("no-such-file.png"); }},
    {"KRGfxTextureLoadFromMemory", "gKRD3DDevice",
     [] { KRGfxTextureLoadFromMemory(&kTexel, 1, 1); }},
    {"KRGfxTextureSet", "gKRD3DDevice", [] { KRGfxTextureSet(sTexture); }},
    {"KRGfxTextureSet", "gKRD3DDevice", [] { KRGfxTextureSet(nullptr); }},
    {"KRGfxPoint", "gKRD3DDevice", [] { KRGfxPoint(0, 0, 0, 0xFFFFFFFF); }},
    {"KRGfxLine", "gKRD3DDevice",
     [] { KRGfxLine(0, 0, 0, 0xFFFFFFFF, 1, 1, 0, 0xFFFFFFFF); }},
    {"KRGfxTri", "gKRD3DDevice",
     [] { KRGfxTri(0, 0, 0, 0xFFFFFFFF, 1, 0, 0, 0xFFFFFFFF, 0, 1, 0, 0xFFFFFFFF); }},
    {"KRGfxQuad", "gKRD3DDevice",
     [] {
         KRGfxQuad(0, 0, 0, 0xFFFFFFFF, 1, 0, 0, 0xFFFFFFFF, 1, 1, 0, 0xFFFFFFFF,
                   0, 1, 0, 0xFFFFFFFF);
     }},
    {"KRGfxBox", "gKRD3DDevice",
     [] { KRGfxBox(0, 0, 0, 1, 1, 1, 0xFFFFFFFF, 0xFF000000); }},
    {"KRGfxSphere", "gKRD3DDevice",
     [] { KRGfxSphere(0, 0, 0, 1, 0xFFFFFFFF, 0xFF000000, 8); }},
    {"KRGfxAxis", "gKRD3DDevice", [] { KRGfxAxis(1); }},
    {"KRGfxSetPosition", "gKRD3DDevice", [] { KRGfxSetPosition(1, 2); }},
    {"KRGfxSetTransform", "gKRD3DDevice",
     [] {
         const KRMtx33 identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
         KRGfxSetTransform(&identity);
     }},
};

// The moments without a device, and what standard output holds before
// the report.
struct When {
    const char* name;
    void (*before)();
    std::string out;
};

const When kWhens[] = {
    {"before start-up", [] {}, ""},
    {"after shut-down",
     [] {
         if (!KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr)) return;
         MakeHeldObjects();
         KRSysExit();
     },
     kBanner},
    // A game that runs on without testing KRSysInit's result.
    {"after a failed start-up",
     [] {
         kr::fault::FailNext(kr::fault::Op::CreateDevice);
         KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr);
     },
     kBanner},
};

void ExpectDeviceReport(const ChildResult& r, const std::string& before,
                        const char* expr, const char* call) {
    ASSERT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.out;
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(r.out.substr(0, before.size()), before) << r.out;
    const std::string report =
        r.out.substr(std::min(r.out.size(), before.size()));
    EXPECT_TRUE(HasPrefix(report, std::string("KR_ASSERT_MESG: ") + expr +
                                      "\nLine: "))
        << r.out;
    EXPECT_TRUE(Contains(report, std::string("\nFunc: ") + call + "\n"))
        << r.out;
    EXPECT_TRUE(Contains(report, "\nFile: ")) << r.out;
    const std::string mesg = std::string("\nMesg: ") + call +
                             " needs the device: call it between a "
                             "successful KRSysInit and KRSysExit\n";
    ASSERT_GE(report.size(), mesg.size()) << r.out;
    EXPECT_EQ(report.substr(report.size() - mesg.size()), mesg) << r.out;
}

}  // namespace

TEST(DeviceNeeded, CallsWithoutTheDeviceEndTheProgramNamingTheCall) {
    for (const When& when : kWhens) {
        for (const Call& c : kCalls) {
            SCOPED_TRACE(std::string(c.name) + " " + when.name);
            const ChildResult r = RunInChild([&] {
                when.before();
                c.call();
            });
            ExpectDeviceReport(r, when.out, c.expr, c.name);
        }
    }
}

// The device was made, the font was not: start-up failed all the same,
// and text must not reach the missing font.
TEST(DeviceNeeded, TextAfterAStartUpThatMadeNoFont) {
    const ChildResult r = RunInChild([] {
        kr::fault::FailNext(kr::fault::Op::CreateFont);
        if (KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr)) return;
        KRGfxPrint(10, 10, 0xFFFFFFFF, "hi");
    });
    ExpectDeviceReport(r, kBanner, "gKRFont", "KRGfxPrint");
}

// The check reads the device as it is now: after a second, successful
// start-up the same calls work again.
TEST(DeviceNeeded, AStartUpAfterShutDownServesTheCallsAgain) {
    const ChildResult r = RunInChild([] {
        if (!KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr)) return;
        KRSysExit();
        if (!KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr)) return;
        KRSysFrameStart();
        KRGfxSetBlendMode(KR_GFX_BM_BLEND);
        KRGfxSetTextureMode(KR_GFX_TM_POINT);
        KRGfxPrint(10, 10, 0xFFFFFFFF, "hi");
        KRGfxTexture* texture = KRGfxTextureLoadFromMemory(&kTexel, 1, 1);
        if (texture == nullptr) return;
        KRGfxTextureSet(texture);
        KRGfxTriStart();
        StageTriangle();
        KRGfxTriList* list = KRGfxTriEnd();
        if (list == nullptr) return;
        KRGfxTriDraw(list);
        KRGfxTriFree(list);
        KRGfxTextureSet(nullptr);
        KRGfxTextureUnload(texture);
        KRSysFrameEnd();
        KRSysExit();
        printf("drawn\n");
    });
    ASSERT_TRUE(r.exited) << r.out;
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out, kBanner + kBanner + "drawn\n");
}

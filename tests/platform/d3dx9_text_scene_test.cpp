// The text scene of tests/windows/text_scene.h drawn by the Linux build
// through the library's frame: it must match the reference picture, which
// the Windows build is held to as well.
#include <gtest/gtest.h>

#include "KRSystem.h"
#include "system/fresh_process.h"
#include "testing/device.h"
#include "windows/text_scene.h"

namespace {

TEST(TextScene, DrawnAsTheReferencePictureShowsIt) {
    kr::test::InFreshProcess([] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, kr::test::kTextSceneWidth,
                            kr::test::kTextSceneHeight, nullptr),
                  1);
        KRSysFrameStart();
        kr::test::DrawTextScene();
        kr::testing::Image frame = kr::testing::ReadBackBuffer();
        KRSysFrameEnd();
        kr::test::ExpectTextScene(frame.pixels, frame.width, frame.height);
        KRSysExit();
    });
}

}  // namespace

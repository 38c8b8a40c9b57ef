// Window classes and stock resources: registration, lookup by name and
// instance, and what a window keeps of its class.
#include <gtest/gtest.h>

#include "platform/win32.h"
#include "testing/window.h"
#include "win32_recorder.h"

namespace {

using kr::test::CreateRecorderWindow;
using kr::test::Recorder;
using kr::test::RegisterRecorderClass;

// Each test starts and ends with ResetWindows, which must also forget the registered classes: two
// tests register "Window Class" and require success, and one of them leaves it registered, so a
// leftover would make the other's registration return 0.
class Win32Class : public ::testing::Test {
protected:
    void SetUp() override { kr::testing::ResetWindows(); }
    void TearDown() override { kr::testing::ResetWindows(); }
};

// The 7 marks this procedure, since the recorder's answers 0 to the same message. The rest goes to
// DefWindowProcA because a window must accept its creation messages: in Win32 a zero answer to
// WM_NCCREATE refuses the window.
LRESULT OtherProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return 7;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(Win32Class, NullInstanceAndProgramModuleAreOneInstance) {
    HINSTANCE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), program);

    // Registered with null, found with the module handle, and the other way.
    ASSERT_NE(RegisterRecorderClass("ByNull", nullptr), 0);
    ASSERT_NE(RegisterRecorderClass("ByModule", program), 0);
    struct Case {
        const char* cls;
        HINSTANCE instance;
    } cases[] = {{"ByNull", nullptr}, {"ByNull", program},
                 {"ByModule", nullptr}, {"ByModule", program}};
    // Both spellings of the instance are tried on both classes, so a lookup that compared the raw
    // handles would fail on the two mixed rows.
    for (const Case& c : cases) {
        HWND hwnd = CreateWindowExA(0, c.cls, "", 0, 0, 0, 10, 10, nullptr,
                                    nullptr, c.instance, nullptr);
        EXPECT_NE(hwnd, nullptr) << c.cls << " with " << c.instance;
        DestroyWindow(hwnd);
    }
    // A second registration under either spelling of the instance fails.
    EXPECT_EQ(RegisterRecorderClass("ByNull", program), 0);
    EXPECT_EQ(RegisterRecorderClass("ByModule", nullptr), 0);
    // Each class is removed under the spelling it was not registered with, so unregistering has to
    // treat the two as one as well.
    EXPECT_TRUE(UnregisterClassA("ByNull", program));
    EXPECT_TRUE(UnregisterClassA("ByModule", nullptr));
}

TEST_F(Win32Class, LookupIsByCaseInsensitiveNameAndInstance) {
    ATOM first = RegisterRecorderClass("Window Class");
    ASSERT_NE(first, 0);
    EXPECT_EQ(RegisterRecorderClass("WINDOW CLASS"), 0);
    HWND hwnd = CreateRecorderWindow("window class");
    EXPECT_NE(hwnd, nullptr);

    // Another instance is another namespace of classes.
    static char otherModule;
    // The address of a static char serves as a handle that is neither null nor the program's
    // module. Nothing needs to be stored behind it.
    HINSTANCE other = reinterpret_cast<HINSTANCE>(&otherModule);
    // This comes before the class is registered for the other instance: the program's class of the
    // same name must not be found in its place.
    EXPECT_EQ(CreateWindowExA(0, "Window Class", "", 0, 0, 0, 10, 10, nullptr,
                              nullptr, other, nullptr),
              nullptr);
    ATOM second = RegisterRecorderClass("Window Class", other);
    EXPECT_NE(second, 0);
    // The atom stands for one registration, not for the name, so equal names under two instances
    // give different atoms.
    EXPECT_NE(second, first);
    EXPECT_FALSE(UnregisterClassA("Nobody", nullptr));
    EXPECT_TRUE(UnregisterClassA("Window Class", other));
    // The call before removed the class, so the same call now finds nothing.
    EXPECT_FALSE(UnregisterClassA("Window Class", other));
}

TEST_F(Win32Class, RefusesIncompleteRecords) {
    WNDCLASSA noProc = {};
    noProc.lpszClassName = "NoProc";
    WNDCLASSA noName = {};
    noName.lpfnWndProc = Recorder::Proc;
    // The copy keeps the procedure, which leaves the empty name as the only reason to refuse this
    // record.
    WNDCLASSA emptyName = noName;
    emptyName.lpszClassName = "";
    EXPECT_EQ(RegisterClassA(nullptr), 0);
    EXPECT_EQ(RegisterClassA(&noProc), 0);
    EXPECT_EQ(RegisterClassA(&noName), 0);
    EXPECT_EQ(RegisterClassA(&emptyName), 0);
    // A refused registration must leave no entry behind that a window could be created from.
    EXPECT_EQ(CreateRecorderWindow("NoProc"), nullptr);
    EXPECT_EQ(CreateRecorderWindow(nullptr), nullptr);
}

TEST_F(Win32Class, WindowKeepsItsProcedureAfterUnregisterAndReregister) {
    // A game that shuts down without destroying its window and starts again
    // with another procedure: the old window keeps the old one, the new
    // window gets the new one.
    ASSERT_NE(RegisterRecorderClass("Window Class"), 0);
    HWND old = CreateRecorderWindow("Window Class");
    ASSERT_NE(old, nullptr);
    // Real Win32 refuses to unregister a class that still has windows. Here it must succeed, and
    // the window lives on without its class.
    EXPECT_TRUE(UnregisterClassA("Window Class", nullptr));
    EXPECT_TRUE(IsWindow(old));

    WNDCLASSA wc = {};
    wc.lpfnWndProc = OtherProc;
    wc.lpszClassName = "Window Class";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND fresh = CreateRecorderWindow("Window Class");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(SendMessageA(fresh, WM_USER, 0, 0), 7);
    // Clearing here leaves only what the next send to the old window records.
    Recorder::Log().clear();
    EXPECT_EQ(SendMessageA(old, WM_USER, 0, 0), 0);
    // The answer 0 alone would not prove much, as DefWindowProcA gives the same for WM_USER. The
    // log entry shows that the recorder's procedure ran.
    ASSERT_EQ(Recorder::Of(WM_USER).size(), 1u);
}

TEST(Win32Stock, StandardIdsGiveDistinctStableHandles) {
    HICON exclamation = LoadIconA(nullptr, IDI_EXCLAMATION);
    HICON application = LoadIconA(nullptr, IDI_APPLICATION);
    EXPECT_NE(exclamation, nullptr);
    EXPECT_NE(application, nullptr);
    EXPECT_NE(exclamation, application);
    // Loading twice gives the same handle, so callers may compare handles.
    EXPECT_EQ(LoadIconA(nullptr, IDI_EXCLAMATION), exclamation);
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    EXPECT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    EXPECT_NE(white, nullptr);
    EXPECT_NE(black, nullptr);
    EXPECT_NE(white, black);
}

TEST(Win32Stock, UnknownIdsAndModuleResourcesAreNotFound) {
    // Games ship no resource files here: a module has no icons to load.
    EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), IDI_EXCLAMATION), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32511)), nullptr);
    // With a null instance only the standard numeric ids are known, so a string name finds
    // nothing.
    EXPECT_EQ(LoadIconA(nullptr, "named"), nullptr);
    // One index below the stock objects and one above them: both ends of the range must be
    // checked.
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);
    EXPECT_EQ(GetModuleHandleA("some.dll"), nullptr);
}

}  // namespace

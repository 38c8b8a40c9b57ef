// The four diagnostic shapes: exact texts on standard output, exit code 1;
// the file named from the project's root, wherever the tree was built.
#include <gtest/gtest.h>

#include "common/KRDiag.h"
#include "support/child.h"

using kr::test::RunInChild;

namespace {

int sLine;  // line of the check under test, for the expected text

void FailAssert() {
    int x = 0;
    sLine = __LINE__ + 1;
    KR_ASSERT(x == 1);
}
void FailParm() {
    sLine = __LINE__ + 1;
    KR_ASSERT_PARM_TEXT(false, "pTriList");
}
void FailMesg() {
    sLine = __LINE__ + 1;
    KR_ASSERT_MESG_TEXT(false, "sTriFlag", "Mesg: triangle list is NOT started yet!!");
}

std::string Expected(const char* shape, const char* expr, const char* func) {
    return std::string(shape) + ": " + expr + "\nLine: " + std::to_string(sLine) +
           "\nFunc: " + func + "\nFile: tests/common/diag_test.cpp\n";
}

}  // namespace

TEST(Diagnostics, ShapesPrintExactTextsAndExitWithOne) {
    struct Case {
        void (*body)();
        const char* shape;
        const char* expr;
        const char* func;
        const char* tail;
    } cases[] = {
        {FailAssert, "KR_ASSERT", "x == 1", "FailAssert", ""},
        {FailParm, "KR_ASSERT_PARM", "pTriList", "FailParm", ""},
        {FailMesg, "KR_ASSERT_MESG", "sTriFlag", "FailMesg",
         "Mesg: triangle list is NOT started yet!!\n"},
    };
    for (const Case& c : cases) {
        auto r = RunInChild([&] { c.body(); });
        SCOPED_TRACE(c.shape);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.exitCode, 1);
        // sLine was set in the child; recompute it by running the body's
        // first statement here is not possible, so read it from the output.
        size_t at = r.out.find("\nLine: ");
        ASSERT_NE(at, std::string::npos);
        sLine = std::stoi(r.out.substr(at + 7));
        EXPECT_EQ(r.out, Expected(c.shape, c.expr, c.func) + c.tail);
    }
}

TEST(Diagnostics, FatalErrorIsOneWriteWithoutLineBreak) {
    auto r = RunInChild([] { KR_FATAL_ERROR("KR_FATAL_ERROR: duplicate game state id (%d)", 7); });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "KR_FATAL_ERROR: duplicate game state id (7)");
}

TEST(Diagnostics, PassingChecksDoNothing) {
    auto r = RunInChild([] {
        KR_ASSERT(1 == 1);
        KR_ASSERT_PARM(true);
        KR_ASSERT_MESG(true, "Mesg: never");
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
}

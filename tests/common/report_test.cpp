// Failure reports: the line's shape, silence while off, and the names and
// reasons the reports quote.
#include <errno.h>
#include <gtest/gtest.h>

#include <string>

#include "report/report.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Restores the setting from the environment after each case.
class Report : public ::testing::Test {
protected:
    void TearDown() override { kr::report::Reload(); }

    static std::string Reported(bool on, const char* text) {
        kr::report::SetEnabled(on);
        CaptureStderr();
        kr::report::Failure("%s", text);
        return GetCapturedStderr();
    }
};

}  // namespace

TEST_F(Report, OnALineIsWrittenWholeOffNothingIs) {
    EXPECT_EQ(Reported(true, "KRGfxTriEnd: refused"),
              "Krondel: KRGfxTriEnd: refused\n");
    EXPECT_TRUE(kr::report::Enabled());
    EXPECT_EQ(Reported(false, "KRGfxTriEnd: refused"), "");
    EXPECT_FALSE(kr::report::Enabled());
}

// A path too long for the line is cut, and the line still ends.
TEST_F(Report, ALongReportIsCutToOneLine) {
    const std::string path(5000, 'p');
    const std::string line = Reported(true, path.c_str());
    ASSERT_GE(line.size(), 2u);
    EXPECT_LE(line.size(), 1024u);
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(line.substr(0, 10), "Krondel: p");
    EXPECT_EQ(line[line.size() - 2], 'p');
}

TEST_F(Report, ResultsAreNamedAndUnknownOnesNumbered) {
    const struct {
        uint32_t hr;
        const char* name;
    } cases[] = {
        {0x00000000u, "S_OK"},
        {0x80004005u, "E_FAIL"},
        {0x8007000Eu, "E_OUTOFMEMORY"},
        {0x80070057u, "E_INVALIDARG"},
        {0x8007000Cu, "DIERR_NOTACQUIRED"},
        {0x8876086Au, "D3DERR_NOTAVAILABLE"},
        {0x8876086Cu, "D3DERR_INVALIDCALL"},
        {0x88760B59u, "D3DXERR_INVALIDDATA"},
        {0x8876086Du, "0x8876086D"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(kr::report::ResultName((int32_t)c.hr), c.name);

    // Two unknown results quoted in one report keep their own texts.
    kr::report::SetEnabled(true);
    CaptureStderr();
    kr::report::Failure("%s then %s", kr::report::ResultName(0x12345678),
                        kr::report::ResultName((int32_t)0x8000FFFFu));
    EXPECT_EQ(GetCapturedStderr(), "Krondel: 0x12345678 then 0x8000FFFF\n");
}

TEST_F(Report, FileErrorsHaveTheirReasons) {
    EXPECT_STREQ(kr::report::ErrnoReason(ENOENT), "not found");
    EXPECT_STREQ(kr::report::ErrnoReason(EACCES), "permission denied");
    EXPECT_STREQ(kr::report::ErrnoReason(ENOSPC), "no space left");
    EXPECT_STREQ(kr::report::ErrnoReason(EISDIR), "is a folder");
    EXPECT_NE(kr::report::ErrnoReason(EXDEV), nullptr);
}

// The console: the process's terminal when standard output is one (checked
// on a pseudo-terminal), and nothing when output is redirected; freopen_s
// for "CONOUT$" and for plain files.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "platform/win32.h"
#include "support/child.h"

namespace {

using kr::test::Contains;
using kr::test::RunInChild;

// write may take only part of the text, so the loop goes on from what was taken: if 4 of 10 bytes
// go out, the next call offers the other 6. An error ends it silently, and the text then fails the
// parent's checks.
void WriteString(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += (size_t)n;
    }
}

// Reads until the descriptor has been quiet for 100 ms. Without the poll, read would block once
// the data is used up, because the terminal's other end is still open.
std::string ReadAvailable(int fd) {
    std::string text;
    char buffer[512];
    pollfd p = {fd, POLLIN, 0};
    while (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, (size_t)n);
    }
    return text;
}

TEST(Win32Console, RedirectedOutputHasNoConsoleAndStaysWhereItIs) {
    // Standard output is RunInChild's pipe: not a terminal.
    kr::test::ChildResult r = RunInChild([] {
        printf("alloc=%d\n", AllocConsole());
        printf("title=%d\n", SetConsoleTitleA("Krondel - Console"));
        char title[32] = "untouched";
        printf("get=%u\n", GetConsoleTitleA(title, sizeof title));
        // Starts as a set pointer, so "stream=null" in the output can only come from freopen_s
        // clearing it.
        FILE* reopened = stdout;
        const errno_t err = freopen_s(&reopened, "CONOUT$", "wt", stdout);
        printf("reopen=%d stream=%s\n", err != 0, reopened ? "set" : "null");
        // Reaches the pipe only if the failed reopen left stdout alone. Plain freopen closes the
        // old stream even when it fails, so the refusal has to come first.
        printf("still here\n");
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.out,
              "alloc=0\ntitle=0\nget=0\nreopen=1 stream=null\nstill here\n");
}

TEST(Win32Console, TerminalOutputBecomesTheConsole) {
    kr::test::ChildResult r = RunInChild([] {
        // Must come before the dup2 below, which replaces standard output. This copy is then the
        // only way to report to the parent.
        const int report = dup(STDOUT_FILENO);  // RunInChild's pipe
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        // The terminal end can be opened only after grantpt and unlockpt. A machine without
        // pseudo-terminals reports so, and the parent skips the test.
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
            WriteString(report, "no pseudo-terminal\n");
            return;
        }
        const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
        // From here on standard output is a terminal, the condition for AllocConsole to succeed.
        // The second call gives 0 because the process already has its console.
        dup2(terminal, STDOUT_FILENO);

        std::string facts;
        facts += "alloc=" + std::to_string(AllocConsole());
        facts += " again=" + std::to_string(AllocConsole());
        FILE* out = nullptr;
        const errno_t err = freopen_s(&out, "CONOUT$", "wt", stdout);
        facts += " reopen=" + std::to_string(err);
        facts += std::string(" same=") + (out == stdout ? "1" : "0");
        // The terminal turns "\n" into "\r\n" on output, which is why the parent looks for "\r\n".
        printf("Krondel version: %2.2f\n", 1.04);
        // Text still in the stream's buffer would be missing when the master is read below.
        fflush(stdout);
        facts += " title=" + std::to_string(SetConsoleTitleA("Krondel - Console"));
        char back[64] = {};
        facts += " length=" + std::to_string(GetConsoleTitleA(back, sizeof back));
        facts += std::string(" back=") + back;
        // Room for three characters and the terminator: the title is cut to "Kro" and the result
        // is 3, the length copied and not the full 17.
        char shortBack[4] = {};
        facts += " short=" + std::to_string(GetConsoleTitleA(shortBack, sizeof shortBack));
        facts += std::string("/") + shortBack;
        // A control character cannot end the escape early.
        SetConsoleTitleA("a\007b");
        facts += "\n";
        // The facts go first because the parent matches them as a prefix. What the terminal
        // received follows.
        WriteString(report, facts);
        WriteString(report, ReadAvailable(master));
    });
    ASSERT_TRUE(r.exited);
    if (Contains(r.out, "no pseudo-terminal")) GTEST_SKIP() << r.out;
    EXPECT_TRUE(kr::test::HasPrefix(
        r.out,
        "alloc=1 again=0 reopen=0 same=1 title=1 length=17 "
        "back=Krondel - Console short=3/Kro\n"))
        << r.out;
    // What reached the terminal: the banner, then the title escapes.
    EXPECT_TRUE(Contains(r.out, "Krondel version: 1.04\r\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, "\033]0;Krondel - Console\007")) << r.out;
    // The BEL byte ends a title escape, so the one inside "a\007b" has to arrive as a space.
    EXPECT_TRUE(Contains(r.out, "\033]0;a b\007")) << r.out;
}

TEST(Win32Console, FreopenDropsTheTextModeLetter) {
    FILE* original = fopen("freopen_first.txt", "w");
    ASSERT_NE(original, nullptr);
    FILE* reopened = nullptr;
    ASSERT_EQ(freopen_s(&reopened, "freopen_second.txt", "wt", original), 0);
    ASSERT_EQ(reopened, original);
    fputs("text\n", reopened);
    // Both names are one stream, so this closes original too, and it must not be closed again.
    fclose(reopened);
    FILE* in = fopen("freopen_second.txt", "r");
    ASSERT_NE(in, nullptr);
    char line[16] = {};
    ASSERT_NE(fgets(line, sizeof line, in), nullptr);
    fclose(in);
    EXPECT_STREQ(line, "text\n");
    remove("freopen_first.txt");
    remove("freopen_second.txt");
}

TEST(Win32Console, FreopenRefusesMissingArguments) {
    FILE* f = stdout;
    // The stream passed is the test's own stdout: a call that went ahead despite the missing
    // argument would send later output to a file.
    EXPECT_EQ(freopen_s(nullptr, "x", "w", stdout), EINVAL);
    EXPECT_EQ(freopen_s(&f, nullptr, "w", stdout), EINVAL);
    // f began as stdout, so a refused call also clears the result.
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(freopen_s(&f, "x", nullptr, stdout), EINVAL);
    EXPECT_EQ(freopen_s(&f, "x", "w", nullptr), EINVAL);
}

}  // namespace

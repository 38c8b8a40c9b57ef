/*
 * win32/win32_console.cpp - the console: AllocConsole, SetConsoleTitleA,
 * GetConsoleTitleA and freopen_s with "CONOUT$".
 *
 * The console is the process's terminal. AllocConsole succeeds once, and
 * only when standard output is a terminal; "CONOUT$" then opens that
 * terminal and the title is set with the xterm escape "ESC ] 0 ; title
 * BEL". When output is redirected there is no terminal to give, so
 * AllocConsole fails and output stays where it was sent (as a Windows
 * process that already has a console sees it fail). Input is not handled.
 */
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "platform/win32.h"

namespace {

bool sHaveConsole = false;
std::string sTerminalPath;  // the terminal device behind standard output
int sTerminalFd = -1;       // kept open for the title escapes
std::string sTitle;

// fopen modes have no text mode here: 't' is dropped, the rest kept.
std::string PlainMode(const char* mode) {
    std::string plain;
    for (const char* c = mode; *c; ++c)
        if (*c != 't') plain += *c;
    return plain;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}

}  // namespace

extern "C" {

KR_PLATFORM_API BOOL AllocConsole(void) {
    if (sHaveConsole) return FALSE;
    if (!isatty(STDOUT_FILENO)) return FALSE;
    const char* path = ttyname(STDOUT_FILENO);
    if (path == nullptr) return FALSE;
    int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (fd < 0) return FALSE;
    sTerminalPath = path;
    sTerminalFd = fd;
    sHaveConsole = true;
    return TRUE;
}

KR_PLATFORM_API BOOL SetConsoleTitleA(LPCSTR lpConsoleTitle) {
    if (!sHaveConsole || lpConsoleTitle == nullptr) return FALSE;
    std::string title = lpConsoleTitle;
    // Control characters would end the escape early or start another one.
    for (char& c : title)
        if ((unsigned char)c < 0x20 || c == 0x7F) c = ' ';
    if (!WriteAll(sTerminalFd, "\033]0;" + title + "\007")) return FALSE;
    sTitle = lpConsoleTitle;
    return TRUE;
}

KR_PLATFORM_API DWORD GetConsoleTitleA(LPSTR lpConsoleTitle, DWORD nSize) {
    if (!sHaveConsole || lpConsoleTitle == nullptr || nSize == 0) return 0;
    size_t length = sTitle.size();
    if (length > nSize - 1) length = nSize - 1;
    memcpy(lpConsoleTitle, sTitle.data(), length);
    lpConsoleTitle[length] = '\0';
    return (DWORD)length;
}

KR_PLATFORM_API errno_t freopen_s(FILE** pFile, const char* path,
                                  const char* mode, FILE* stream) {
    if (pFile == nullptr) return EINVAL;
    *pFile = nullptr;
    if (path == nullptr || mode == nullptr || stream == nullptr) return EINVAL;
    std::string target = path;
    if (strcmp(path, "CONOUT$") == 0) {
        // Without a console there is nothing to open; the stream is left
        // as it was rather than closed.
        if (!sHaveConsole) return ENOENT;
        target = sTerminalPath;
    }
    FILE* reopened = freopen(target.c_str(), PlainMode(mode).c_str(), stream);
    if (reopened == nullptr) return errno ? errno : EIO;
    *pFile = reopened;
    return 0;
}

}  // extern "C"

/*
 * files.c - where Bounce keeps the files it writes for itself: the glow
 * texture it saves on its first run and loads afterwards.
 *
 * Not the working directory, which is the player's (a file of that name
 * there would be loaded as the game's own): the user's cache folder,
 * $XDG_CACHE_HOME or ~/.cache on Linux, %LOCALAPPDATA% on Windows, each
 * with a folder "krondel-bounce". In the browser the same rule finds the
 * page's memory file system (its home is /home/web_user), so the file
 * lives as long as the page. With no such folder the game builds the
 * texture in memory and writes nothing.
 */
#include "bounce.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#endif

#define APP_FOLDER "krondel-bounce"

/* Creates the folder unless it exists; 1 when it is there afterwards. */
static int MakeFolder(const char* path) {
#ifdef _WIN32
    int made = _mkdir(path);
#else
    int made = mkdir(path, 0700);
#endif
    return made == 0 || errno == EEXIST;
}

/* The cache folder's path into out, created if missing; 0 if none. */
static int CacheFolder(char* out, size_t size) {
#ifdef _WIN32
    const char* base = getenv("LOCALAPPDATA");
    if (!base || !*base) return 0;
    if (snprintf(out, size, "%s\\%s", base, APP_FOLDER) >= (int)size) return 0;
    return MakeFolder(out);
#else
    const char* xdg = getenv("XDG_CACHE_HOME");
    const char* home = getenv("HOME");
    int n;
    if (xdg && xdg[0] == '/') {
        /* The XDG rule: only an absolute path counts. */
        if (!MakeFolder(xdg)) return 0;
        n = snprintf(out, size, "%s/%s", xdg, APP_FOLDER);
    } else if (home && *home) {
        char cache[1024];
        if (snprintf(cache, sizeof cache, "%s/.cache", home) >= (int)sizeof cache ||
            !MakeFolder(cache))
            return 0;
        n = snprintf(out, size, "%s/%s", cache, APP_FOLDER);
    } else {
        return 0;
    }
    if (n < 0 || n >= (int)size) return 0;
    return MakeFolder(out);
#endif
}

int BounceFilePath(char* out, size_t size, const char* name) {
    char folder[1024];
    if (!CacheFolder(folder, sizeof folder)) return 0;
#ifdef _WIN32
    const char* sep = "\\";
#else
    const char* sep = "/";
#endif
    int n = snprintf(out, size, "%s%s%s", folder, sep, name);
    return n > 0 && n < (int)size;
}

/*
 * d3dx9/file_names.h - the names that saving a file uses, shared by the
 * POSIX and the Win32 file code.
 *
 * A save writes the new contents under one fixed temporary name per
 * target and renames that over the target, so a crash leaves at most that
 * one file behind and the next save of the target takes it over. The
 * name is never longer than the target's, so any name the file system
 * takes can be saved. Pure string work: no file is touched here.
 */
#ifndef KR_PLATFORM_D3DX9_FILE_NAMES_H
#define KR_PLATFORM_D3DX9_FILE_NAMES_H

#include <string>

namespace kr::image {

// Where the folder part of a path ends: after its last separator, or 0.
// Windows takes '\\' as a separator too.
inline size_t BaseNameStart(const std::string& path, bool backslashToo) {
    size_t slash = path.find_last_of(backslashToo ? "/\\" : "/");
    return slash == std::string::npos ? 0 : slash + 1;
}

// The temporary name of a target's save: hidden (a leading '.'), marked
// as unfinished (a trailing '~'), and as long as the target's own name,
// whose last characters make room: "shot.png" saves through ".shot.p~".
// Names too short for that, and the few the rule maps onto themselves,
// end in '#' instead.
inline std::string TemporaryNameFor(const std::string& base) {
    std::string name;
    if (base.size() >= 3)
        name = "." + base.substr(0, base.size() - 2) + "~";
    else if (base.size() == 2)
        name = ".~";
    else
        name = "~";
    if (name == base) name.back() = '#';
    return name;
}

}  // namespace kr::image

#endif  // KR_PLATFORM_D3DX9_FILE_NAMES_H

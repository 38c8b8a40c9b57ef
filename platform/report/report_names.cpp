/*
 * report/report_names.cpp - names for the results a report quotes: the
 * HRESULTs of Direct3D 9, D3DX and DirectInput 8, and errno values.
 *
 * The numbers are those the platform defines; where two names share a
 * number (E_INVALIDARG and DIERR_INVALIDPARAM) the generic one is given.
 * Kept free of the platform's headers, so that the library and every
 * platform layer can use it on every target.
 */
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "report/report.h"

namespace kr::report {
namespace {

struct ResultEntry {
    uint32_t value;
    const char* name;
};

const ResultEntry kResults[] = {
    {0x00000000u, "S_OK"},
    {0x00000001u, "S_FALSE"},
    {0x80004001u, "E_NOTIMPL"},
    {0x80004002u, "E_NOINTERFACE"},
    {0x80004003u, "E_POINTER"},
    {0x80004005u, "E_FAIL"},
    {0x80070005u, "E_ACCESSDENIED"},
    {0x8007000Cu, "DIERR_NOTACQUIRED"},
    {0x8007000Eu, "E_OUTOFMEMORY"},
    {0x80070015u, "DIERR_NOTINITIALIZED"},
    {0x8007001Eu, "DIERR_INPUTLOST"},
    {0x80070057u, "E_INVALIDARG"},
    {0x800700AAu, "DIERR_ACQUIRED"},
    {0x8007047Eu, "DIERR_OLDDIRECTINPUTVERSION"},
    {0x80070481u, "DIERR_BETADIRECTINPUTVERSION"},
    {0x80040110u, "DIERR_NOAGGREGATION"},
    {0x80040154u, "DIERR_DEVICENOTREG"},
    {0x80040207u, "DIERR_NOTBUFFERED"},
    {0x8876017Cu, "D3DERR_OUTOFVIDEOMEMORY"},
    {0x88760827u, "D3DERR_DRIVERINTERNALERROR"},
    {0x88760866u, "D3DERR_NOTFOUND"},
    {0x88760868u, "D3DERR_DEVICELOST"},
    {0x88760869u, "D3DERR_DEVICENOTRESET"},
    {0x8876086Au, "D3DERR_NOTAVAILABLE"},
    {0x8876086Cu, "D3DERR_INVALIDCALL"},
    {0x88760B59u, "D3DXERR_INVALIDDATA"},
};

struct ErrnoEntry {
    int value;
    const char* reason;
};

// The reasons a game developer meets with files, in words that do not
// depend on the C library's own texts.
const ErrnoEntry kErrnos[] = {
    {ENOENT, "not found"},
    {EACCES, "permission denied"},
    {EPERM, "permission denied"},
    {ENOSPC, "no space left"},
    {EROFS, "read-only file system"},
    {EISDIR, "is a folder"},
    {ENOTDIR, "a part of the path is not a folder"},
    {ENAMETOOLONG, "name too long"},
    {ELOOP, "too many symbolic links"},
    {EMFILE, "too many open files"},
    {ENFILE, "too many open files"},
    {ENOMEM, "out of memory"},
    {EIO, "input/output error"},
    {EFBIG, "file too large"},
#ifdef EDQUOT
    {EDQUOT, "disk quota exceeded"},
#endif
};

// A few texts are alive at once, so that one report may quote several.
char* NextNumberText() {
    static char texts[4][16];
    static unsigned next = 0;
    return texts[next++ % 4];
}

}  // namespace

const char* ResultName(int32_t hr) {
    for (const ResultEntry& e : kResults)
        if (e.value == (uint32_t)hr) return e.name;
    char* text = NextNumberText();
    snprintf(text, 16, "0x%08X", (unsigned)(uint32_t)hr);
    return text;
}

const char* ErrnoReason(int error) {
    for (const ErrnoEntry& e : kErrnos)
        if (e.value == error) return e.reason;
    return strerror(error);
}

}  // namespace kr::report

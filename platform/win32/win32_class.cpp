/*
 * win32/win32_class.cpp - window classes: RegisterClassA, UnregisterClassA
 * and the lookup that CreateWindowExA does.
 *
 * A class is found by its name (case-insensitive, as on Windows) and the
 * instance that registered it; a null instance and GetModuleHandleA(NULL)
 * are the same instance, the program's own module.
 *
 * A window copies its class's procedure when it is created, so
 * unregistering a class leaves its live windows working (Windows refuses to
 * unregister a class that still has windows; a game that shuts down without
 * destroying its window and starts again would then keep the old procedure).
 */
#include <strings.h>

#include <string>
#include <vector>

#include "report/report.h"
#include "win32/win32_windows.h"

namespace kr::win32 {
namespace {

struct ClassRecord {
    std::string name;
    HINSTANCE instance;
    WNDCLASSA record;  // as registered; the name pointer is not kept
    ATOM atom;
};

std::vector<ClassRecord> sClasses;
// Atoms of registered classes, from the range Windows uses for them.
ATOM sNextAtom = 0xC000;

ClassRecord* Find(const char* name, HINSTANCE instance) {
    if (name == nullptr) return nullptr;
    for (ClassRecord& c : sClasses)
        if (c.instance == instance && strcasecmp(c.name.c_str(), name) == 0)
            return &c;
    return nullptr;
}

}  // namespace

HINSTANCE NormalizeInstance(HINSTANCE instance) {
    return instance ? instance : GetModuleHandleA(nullptr);
}

WNDPROC FindClassProc(const char* name, HINSTANCE instance) {
    ClassRecord* c = Find(name, NormalizeInstance(instance));
    return c ? c->record.lpfnWndProc : nullptr;
}

void ForgetAllClasses() { sClasses.clear(); }

}  // namespace kr::win32

using namespace kr::win32;

extern "C" {

KR_PLATFORM_API ATOM RegisterClassA(const WNDCLASSA* lpWndClass) {
    if (lpWndClass == nullptr || lpWndClass->lpfnWndProc == nullptr) {
        kr::report::Failure("RegisterClassA: no class record or no window "
                            "procedure");
        return 0;
    }
    // Registering by atom (a small integer in place of the name) is not
    // something a game on this platform does.
    if (lpWndClass->lpszClassName == nullptr ||
        (uintptr_t)lpWndClass->lpszClassName <= 0xFFFF ||
        lpWndClass->lpszClassName[0] == '\0') {
        kr::report::Failure("RegisterClassA: the class has no name "
                            "(null, empty or an atom)");
        return 0;
    }
    HINSTANCE instance = NormalizeInstance(lpWndClass->hInstance);
    if (Find(lpWndClass->lpszClassName, instance) != nullptr) {
        kr::report::Failure("RegisterClassA: class \"%s\" is already "
                            "registered for this instance",
                            lpWndClass->lpszClassName);
        return 0;
    }
    if (sNextAtom == 0xFFFF) {
        kr::report::Failure("RegisterClassA: no class atoms left");
        return 0;
    }
    ClassRecord c;
    c.name = lpWndClass->lpszClassName;
    c.instance = instance;
    c.record = *lpWndClass;
    c.record.lpszClassName = nullptr;
    c.record.lpszMenuName = nullptr;
    c.atom = sNextAtom++;
    sClasses.push_back(c);
    return c.atom;
}

KR_PLATFORM_API BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance) {
    if (lpClassName == nullptr || (uintptr_t)lpClassName <= 0xFFFF) return FALSE;
    ClassRecord* c = Find(lpClassName, NormalizeInstance(hInstance));
    if (c == nullptr) return FALSE;
    sClasses.erase(sClasses.begin() + (c - sClasses.data()));
    return TRUE;
}

}  // extern "C"

/*
 * win32/win32_module.cpp - the program's module handle and the stock icons,
 * cursors and brushes.
 *
 * There are no resource files on this platform: the stock handles are
 * tokens that a window class may hold, nothing draws them. Loading a named
 * resource from a module, which a game would only do for resources it
 * shipped, finds nothing.
 */
#include "platform/win32.h"

namespace {

// One object per stock resource; a handle is the address of its token.
struct StockToken {
    int id;
};

struct StockFamily {
    int first;
    int last;
    StockToken* tokens;
};

// The stock icons: IDI_APPLICATION (32512) to IDI_WINLOGO (32517).
StockToken sIcons[32517 - 32512 + 1];
// IDC_ARROW (32512) to IDC_HELP (32651); cursor ids are sparse, any id in
// the range is accepted.
StockToken sCursors[32651 - 32512 + 1];
// WHITE_BRUSH (0) to NULL_BRUSH (5).
StockToken sBrushes[6];

void* FindStock(StockFamily family, uintptr_t id) {
    if (id < (uintptr_t)family.first || id > (uintptr_t)family.last)
        return nullptr;
    StockToken* token = &family.tokens[id - (uintptr_t)family.first];
    token->id = (int)id;
    return token;
}

// The program's own module: what GetModuleHandleA(NULL) names and what a
// null instance stands for.
char sProgramModule;

}  // namespace

extern "C" {

KR_PLATFORM_API HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
    if (lpModuleName == nullptr)
        return reinterpret_cast<HMODULE>(&sProgramModule);
    // Shared libraries are not modules with resources here.
    return nullptr;
}

KR_PLATFORM_API HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    if (hInstance != nullptr) return nullptr;
    void* token = FindStock({32512, 32517, sIcons}, (uintptr_t)lpIconName);
    return static_cast<HICON>(token);
}

KR_PLATFORM_API HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
    if (hInstance != nullptr) return nullptr;
    void* token = FindStock({32512, 32651, sCursors}, (uintptr_t)lpCursorName);
    return static_cast<HCURSOR>(token);
}

KR_PLATFORM_API HGDIOBJ GetStockObject(int i) {
    if (i < 0) return nullptr;
    return FindStock({0, 5, sBrushes}, (uintptr_t)i);
}

}  // extern "C"

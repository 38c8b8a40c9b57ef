/*
 * report/web/report_web.cpp - reports in a browser: the setting from the
 * page's address (?krondel_debug=1, or &krondel_debug=1 among other
 * parameters), lines to standard error, which the page shows as the
 * console's errors.
 *
 * A page has no environment of its own to set; the address is what a
 * developer can change without rebuilding.
 */
#include <emscripten.h>
#include <stdio.h>

#include "report_target.h"

EM_JS(int, kr_report_page_asks, (), {
    try {
        return new URLSearchParams(globalThis.location.search)
                       .get("krondel_debug") === "1" ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

namespace kr::report::target {

bool Requested() { return kr_report_page_asks() != 0; }

void Write(const char* line) { fputs(line, stderr); }

void Debugger(const char*) {}

const char* LastErrorSuffix() { return ""; }

}  // namespace kr::report::target

/*
 * report/linux/report_linux.cpp - reports on Linux: the setting from the
 * environment, lines to standard error.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "report_target.h"

namespace kr::report::target {

bool Requested() {
    const char* value = getenv(kVariable);
    return value != nullptr && strcmp(value, kOnValue) == 0;
}

void Write(const char* line) { fputs(line, stderr); }

void Debugger(const char*) {}

const char* LastErrorSuffix() { return ""; }

}  // namespace kr::report::target

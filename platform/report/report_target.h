/*
 * report/report_target.h - what each target supplies to report.cpp
 * (internal): where the setting comes from and where a line goes.
 *
 * One file per target in report/linux, report/windows, report/web; the
 * build compiles the one for its target. Nothing else includes this.
 */
#ifndef KR_PLATFORM_REPORT_TARGET_H
#define KR_PLATFORM_REPORT_TARGET_H

namespace kr::report::target {

// The environment variable that turns reports on, and its one value.
constexpr const char* kVariable = "KRONDEL_DEBUG";
constexpr const char* kOnValue = "1";

// True when the developer asked for reports (read once by report.cpp).
bool Requested();
// Writes one finished line, line break included.
void Write(const char* line);
// Gives text to the debugger, where the target has one.
void Debugger(const char* text);
// The suffix of SystemErrorSuffix(); "" where there is no last error.
const char* LastErrorSuffix();

}  // namespace kr::report::target

#endif  // KR_PLATFORM_REPORT_TARGET_H

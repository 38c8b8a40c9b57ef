/*
 * support/child_output.cpp - the text checks that go with RunInChild, the
 * same on every platform.
 */
#include "support/child.h"

namespace kr::test {

bool HasPrefix(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace kr::test

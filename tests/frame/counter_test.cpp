// The high-resolution counter: CLOCK_MONOTONIC in nanoseconds at 10^9
// counts per second.
#include <gtest/gtest.h>
#include <time.h>

#include "platform/win32.h"

namespace {

int64_t MonotonicNanoseconds() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

}  // namespace

TEST(PerformanceCounter, FrequencyIsOneGigahertz) {
    LARGE_INTEGER frequency = {-1};
    EXPECT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1000000000);
}

TEST(PerformanceCounter, ReadsTheMonotonicClockInNanoseconds) {
    // Each count lies between the clock readings taken around it, so the
    // counter is that clock, in that unit, with no offset of its own.
    for (int i = 0; i < 1000; ++i) {
        LARGE_INTEGER count = {-1};
        int64_t before = MonotonicNanoseconds();
        ASSERT_TRUE(QueryPerformanceCounter(&count));
        int64_t after = MonotonicNanoseconds();
        ASSERT_LE(before, count.QuadPart);
        ASSERT_LE(count.QuadPart, after);
    }
}

TEST(PerformanceCounter, NeverDecreases) {
    LARGE_INTEGER previous;
    QueryPerformanceCounter(&previous);
    for (int i = 0; i < 100000; ++i) {
        LARGE_INTEGER count;
        QueryPerformanceCounter(&count);
        ASSERT_GE(count.QuadPart, previous.QuadPart);
        previous = count;
    }
}

TEST(PerformanceCounter, NullOutputIsRefused) {
    EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

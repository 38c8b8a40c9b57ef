// The game-state manager: registration, resolution of the entered state
// into the current handlers and ids, reserved ids, and its three reports.
//
// The registry only grows and lives as long as the process, so every case
// that registers states runs in a forked child with a registry of its own
// and prints what it sees; the test compares that transcript.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "KRGameStateMgr.h"
#include "support/child.h"

using kr::test::RunInChild;

namespace {

template <int N>
void H() {
    static volatile int calls;
    calls = calls + 1;  // distinct bodies, so no two share an address
}

const KRGameStateHandler KNOWN[] = {H<1>, H<2>, H<3>, H<4>, H<5>, H<6>};

std::string Name(KRGameStateHandler handler) {
    if (handler == nullptr) return "null";
    if (handler == KRMathInit) return "-";
    for (int i = 0; i < 6; ++i)
        if (handler == KNOWN[i]) return "h" + std::to_string(i + 1);
    return "?";
}

// "<six current handlers> | <prev> <curr> <next>", one line.
void PrintCurrent() {
    std::string line;
    for (KRGameStateHandler h : {gKRGameStateLoad, gKRGameStateInit,
                                 gKRGameStateUpdate, gKRGameStateDraw,
                                 gKRGameStateFree, gKRGameStateUnload})
        line += Name(h) + " ";
    printf("%s| %d %d %d\n", line.c_str(), gKRGameStatePrev, gKRGameStateCurr,
           gKRGameStateNext);
}

void AddAll(int32_t id) { KRGameStateMgrAdd(id, H<1>, H<2>, H<3>, H<4>, H<5>, H<6>); }

const char* const FULL_REPORT_HEAD =
    "KR_ASSERT_MESG: sGameStateNum < GAME_STATE_NUM_MAX\nLine: ";
const char* const FULL_REPORT_TAIL =
    "KRGameStateMgr.cpp\nMesg: game state list is full. Cannot add new game state!!\n";

}  // namespace

TEST(GameStateMgr, EnteringAStateResolvesItsHandlersAndSetsTheIds) {
    auto r = RunInChild([] {
        PrintCurrent();  // as at load
        AddAll(3);
        KRGameStateMgrAdd(4, nullptr, H<2>, nullptr, H<4>, nullptr, nullptr);
        KRGameStateMgrAdd(5, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        KRGameStateMgrInit(3);
        PrintCurrent();
        KRGameStateMgrInit(4);
        PrintCurrent();
        KRGameStateMgrInit(5);
        PrintCurrent();

        // Asking for another state changes nothing until it is entered:
        // Update resolves the entered state again and leaves the ids.
        KRGameStateMgrInit(3);
        gKRGameStatePrev = 5;
        gKRGameStateNext = 4;
        gKRGameStateUpdate = nullptr;
        KRGameStateMgrUpdate();
        PrintCurrent();
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out,
              "null null null null null null | 0 0 0\n"
              "h1 h2 h3 h4 h5 h6 | 3 3 3\n"
              "- h2 - h4 - - | 4 4 4\n"
              "- - - - - - | 5 5 5\n"
              "h1 h2 h3 h4 h5 h6 | 5 3 4\n");
}

TEST(GameStateMgr, ReservedIdsAreNeverLookedUp) {
    // Entered with an empty registry, and again with states registered
    // under the reserved ids: all six handlers are empty both times.
    auto r = RunInChild([] {
        KRGameStateMgrInit(KR_GAME_STATE_QUIT);
        PrintCurrent();
        KRGameStateMgrInit(KR_GAME_STATE_RESTART);
        PrintCurrent();
        AddAll(KR_GAME_STATE_QUIT);
        AddAll(KR_GAME_STATE_RESTART);
        KRGameStateMgrInit(KR_GAME_STATE_QUIT);
        PrintCurrent();
        KRGameStateMgrInit(KR_GAME_STATE_RESTART);
        PrintCurrent();
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out,
              "- - - - - - | -1 -1 -1\n"
              "- - - - - - | -2 -2 -2\n"
              "- - - - - - | -1 -1 -1\n"
              "- - - - - - | -2 -2 -2\n");
}

TEST(GameStateMgr, UpdateBeforeAnyInitResolvesStateZero) {
    auto r = RunInChild([] {
        AddAll(0);
        KRGameStateMgrUpdate();
        PrintCurrent();
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "h1 h2 h3 h4 h5 h6 | 0 0 0\n");
}

TEST(GameStateMgr, FatalErrorsPrintOneLineWithoutBreakAndExitWithOne) {
    struct Case {
        const char* name;
        void (*body)();
        const char* out;
    } cases[] = {
        {"duplicate id",
         [] {
             AddAll(7);
             AddAll(8);
             AddAll(7);
         },
         "KR_FATAL_ERROR: duplicate game state id (7)"},
        {"duplicate negative id",
         [] {
             AddAll(-5);
             AddAll(-5);
         },
         "KR_FATAL_ERROR: duplicate game state id (-5)"},
        {"entering an unregistered id",
         [] {
             AddAll(1);
             KRGameStateMgrInit(2);
         },
         "KR_FATAL_ERROR: invalid state"},
        {"update before any init, no state 0",
         [] {
             AddAll(1);
             KRGameStateMgrUpdate();
         },
         "KR_FATAL_ERROR: invalid state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = RunInChild(c.body);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, c.out);
    }
}

TEST(GameStateMgr, SixtyFourStatesFitAndTheNextIsRefusedFirstOfAll) {
    // The full registry is reported even for an id already taken.
    for (int32_t extraId : {1000, 63}) {
        SCOPED_TRACE(extraId);
        auto r = RunInChild([extraId] {
            for (int32_t id = 0; id < GAME_STATE_NUM_MAX; ++id) AddAll(id);
            KRGameStateMgrInit(GAME_STATE_NUM_MAX - 1);
            printf("%d\n", gKRGameStateCurr);
            AddAll(extraId);
        });
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.exitCode, 1);
        const std::string head = std::string("63\n") + FULL_REPORT_HEAD;
        const std::string tail = FULL_REPORT_TAIL;
        EXPECT_TRUE(kr::test::HasPrefix(r.out, head)) << r.out;
        EXPECT_TRUE(kr::test::Contains(r.out, "\nFunc: KRGameStateMgrAdd\nFile: ")) << r.out;
        ASSERT_GE(r.out.size(), tail.size());
        EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    }
}

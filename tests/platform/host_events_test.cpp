// The host's event pump: injected events reach the one sink in order, key
// events update the key state first, and a sink that injects cannot keep a
// pump going; SDL's own events all arrive, however many, with repeats and
// releases as the pump itself has seen the keys.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "host/sdl/sdl_host.h"
#include "testing/keys.h"
#include "testing/window.h"

namespace {

using kr::host::Event;

struct Delivered {
    Event event;
    bool keyDownInState;  // what ReadKeys said about the event's key
};

std::vector<Delivered> sDelivered;

void RecordingSink(const Event& event, void* user) {
    uint8_t keys[256];
    kr::host::ReadKeys(keys);
    sDelivered.push_back({event, (keys[event.dik] & 0x80) != 0});
    *static_cast<int*>(user) += 1;
}

class HostEvents : public ::testing::Test {
protected:
    void SetUp() override {
        kr::testing::ResetWindows();
        kr::testing::ClearKeys();
        sDelivered.clear();
        kr::host::SetEventSink(RecordingSink, &calls);
    }
    void TearDown() override {
        kr::testing::ClearKeys();
        kr::testing::ResetWindows();  // gives the sink back to the windows
    }
    int calls = 0;
};

Event Make(Event::Type type, uint8_t dik = 0, int x = 0, int y = 0) {
    Event e;
    e.type = type;
    e.dik = dik;
    e.x = x;
    e.y = y;
    return e;
}

TEST_F(HostEvents, InjectedEventsArriveAtTheNextPumpInOrder) {
    const Event sent[] = {
        Make(Event::kMoved, 0, 10, 20), Make(Event::kKeyDown, 0x1E),
        Make(Event::kClose), Make(Event::kKeyUp, 0x1E), Make(Event::kMouseMove, 0, 3, 4),
    };
    for (const Event& e : sent) kr::host::InjectEvent(e);
    EXPECT_TRUE(sDelivered.empty()) << "nothing before the pump";
    kr::host::Pump();
    ASSERT_EQ(sDelivered.size(), 5u);
    EXPECT_EQ(calls, 5);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(sDelivered[i].event.type, sent[i].type) << i;
        EXPECT_EQ(sDelivered[i].event.dik, sent[i].dik) << i;
        EXPECT_EQ(sDelivered[i].event.x, sent[i].x) << i;
        EXPECT_EQ(sDelivered[i].event.y, sent[i].y) << i;
    }
    // The key state changed before the sink saw the key event.
    EXPECT_TRUE(sDelivered[1].keyDownInState);
    EXPECT_FALSE(sDelivered[3].keyDownInState);
    kr::host::Pump();
    EXPECT_EQ(sDelivered.size(), 5u) << "each event once";
}

TEST_F(HostEvents, EventsInjectedDuringAPumpWaitForTheNextOne) {
    kr::host::SetEventSink(
        [](const Event& event, void* user) {
            *static_cast<int*>(user) += 1;
            kr::host::InjectEvent(event);  // a sink that echoes for ever
        },
        &calls);
    kr::host::InjectEvent(Make(Event::kExposed));
    kr::host::Pump();
    EXPECT_EQ(calls, 1);
    kr::host::Pump();
    EXPECT_EQ(calls, 2);
    kr::host::SetEventSink(nullptr, nullptr);
    kr::host::Pump();  // drains the echo
}

TEST_F(HostEvents, WithoutASinkKeysStillReachTheKeyState) {
    kr::host::SetEventSink(nullptr, nullptr);
    kr::host::InjectEvent(Make(Event::kKeyDown, 0x39));
    kr::host::Pump();
    uint8_t keys[256];
    kr::host::ReadKeys(keys);
    EXPECT_EQ(keys[0x39], 0x80);
    EXPECT_TRUE(sDelivered.empty());
}

TEST_F(HostEvents, TextIsCarriedWhole) {
    Event e = Make(Event::kText);
    strcpy(e.text, "héllo");
    kr::host::InjectEvent(e);
    kr::host::Pump();
    ASSERT_EQ(sDelivered.size(), 1u);
    EXPECT_STREQ(sDelivered[0].event.text, "héllo");
}

// SDL's events as SDL makes them: pushed into SDL, read by the next pump.
void PushSdlKey(bool down, bool repeat, SDL_Scancode scancode = SDL_SCANCODE_A) {
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    ASSERT_GE(SDL_PushEvent(&e), 0);  // 0: taken by the pump's filter
}

class HostSdlEvents : public HostEvents {
protected:
    void SetUp() override {
        HostEvents::SetUp();
        ASSERT_TRUE(kr::host::VideoInit());
        kr::host::Pump();  // whatever start-up left
        sDelivered.clear();
    }
};

// SDL's own queue holds 65,535 events and refuses the rest; the pump takes
// them as SDL makes them, so a burst larger than that loses nothing.
TEST_F(HostSdlEvents, ABurstBeyondSdlsQueueArrivesWhole) {
    constexpr int kTaps = 40000;
    for (int i = 0; i < kTaps; ++i) {
        PushSdlKey(true, false);
        PushSdlKey(false, false);
    }
    kr::host::Pump();
    ASSERT_EQ(sDelivered.size(), 2u * kTaps);
    for (size_t i = 0; i < sDelivered.size(); ++i)
        ASSERT_EQ(sDelivered[i].event.type, i % 2 ? Event::kKeyUp : Event::kKeyDown) << i;
}

// SDL's key state is no guide under X (it never hears of the releases the
// pump takes over, and its focus changes release keys it alone counts as
// held): repeats and releases follow what the pump has reported. Scripts:
// d a press SDL calls new, D one it calls a repeat, u a release, f the
// focus leaving; delivered: d a press, D a repeat, u a release, f.
TEST_F(HostSdlEvents, RepeatsAndReleasesFollowWhatThePumpReported) {
    struct Case {
        const char* sdl;
        const char* delivered;
    } const cases[] = {
        {"D", "d"},        // SDL still counts a released key as held
        {"dd", "dD"},      // a press of a key already down repeats it
        {"u", ""},         // a release of a key not down is not one
        {"dDu", "dDu"},
        {"duf", "duf"},
        {"dfu", "df"},     // the focus loss released it already
        {"dfD", "dfd"},
    };
    for (const Case& c : cases) {
        kr::testing::ClearKeys();
        sDelivered.clear();
        for (const char* p = c.sdl; *p; ++p) {
            if (*p == 'f') {
                SDL_Event e = {};
                e.type = SDL_WINDOWEVENT;
                e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                ASSERT_GE(SDL_PushEvent(&e), 0);  // 0: taken by the pump's filter
            } else {
                PushSdlKey(*p != 'u', *p == 'D');
            }
        }
        kr::host::Pump();
        std::string delivered;
        for (const Delivered& d : sDelivered) {
            switch (d.event.type) {
                case Event::kKeyDown: delivered += d.event.repeat ? 'D' : 'd'; break;
                case Event::kKeyUp: delivered += 'u'; break;
                case Event::kFocusLost: delivered += 'f'; break;
                default: break;
            }
        }
        EXPECT_EQ(delivered, c.delivered) << c.sdl;
        // Leave no key down for the next case.
        PushSdlKey(false, false);
        kr::host::Pump();
    }
}

}  // namespace

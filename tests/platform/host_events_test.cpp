// The host's event pump: injected events reach the one sink in order, key
// events update the key state first, and a sink that injects cannot keep a
// pump going.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "host/host.h"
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

}  // namespace

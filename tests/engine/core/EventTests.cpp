/*
 * Pins down how an event treats its handlers when the list changes, above all while a raise is
 * running. Handlers run in subscription order; one removed during a raise is skipped at once,
 * while one added waits for the next raise. Subscribing returns the handle that unsubscribing
 * needs.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Event.h"

using Engine::Event;
using Engine::SubscriptionHandle;

TEST(Event, RaisesEveryHandlerInSubscriptionOrder) {
    Event<int> event;
    std::vector<int> calls;
    event.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    event.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<int>{31, 32}));
}

TEST(Event, HandlerMayUnsubscribeItselfOrOthersDuringRaise) {
    Event<> event;
    std::vector<char> calls;
    // Declared before the handlers, which capture them by reference and read them only during
    // Raise, once all three are assigned.
    SubscriptionHandle first, second, third;
    first = event.Subscribe([&] {
        calls.push_back('a');
        event.Unsubscribe(first);  // itself
        event.Unsubscribe(third);  // a later one: must not run in this raise
    });
    second = event.Subscribe([&] { calls.push_back('b'); });
    third = event.Subscribe([&] { calls.push_back('c'); });
    event.Raise();
    event.Raise();
    // The first raise gives a and b, the second only b.
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'b'}));
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

TEST(Event, HandlerAddedDuringRaiseRunsFromTheNextRaise) {
    Event<> event;
    int late = 0;
    bool added = false;
    event.Subscribe([&] {
        if (!added) {
            // Without this flag the second raise would add 64 more handlers.
            added = true;
            // Many subscriptions force the handler list to reallocate while it is being raised.
            for (int i = 0; i < 64; ++i)
                event.Subscribe([&] { ++late; });
        }
    });
    event.Raise();
    EXPECT_EQ(late, 0);
    event.Raise();
    EXPECT_EQ(late, 64);
}

TEST(Event, UnsubscribeOfUnknownHandleIsHarmless) {
    Event<> event;
    auto handle = event.Subscribe([] {});
    EXPECT_TRUE(event.Unsubscribe(handle));
    // A handle works once; a used or default one returns false.
    EXPECT_FALSE(event.Unsubscribe(handle));
    EXPECT_FALSE(event.Unsubscribe(SubscriptionHandle{}));
}

// Cancellation sources, tokens, registrations and linked sources.

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tasks/Cancellation.h"

namespace Engine {
namespace {

// The second Cancel adds nothing to the list: the first one uses up the registrations, so the
// order stays {1, 2} instead of becoming {1, 2, 1, 2}.
TEST(Cancellation, CallbacksRunOnceInRegistrationOrderAndLateOnesRunAtOnce) {
    CancellationSource source;
    CancellationToken token = source.Token();
    std::vector<int> order;
    CancellationRegistration first = token.Register([&] { order.push_back(1); });
    CancellationRegistration second = token.Register([&] { order.push_back(2); });
    EXPECT_TRUE(first.IsRegistered());
    source.Cancel();
    source.Cancel();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(first.IsRegistered());  // it has run
    // Registering on a token that is already cancelled runs the callback before Register returns.
    // That is why 3 is in the list without another Cancel, and why the returned registration has
    // nothing left to hold.
    CancellationRegistration late = token.Register([&] { order.push_back(3); });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(late.IsRegistered());
}

TEST(Cancellation, AnUnregisteredCallbackNeverRunsEvenWhenRemovedDuringCancel) {
    CancellationSource source;
    std::vector<int> ran;
    std::vector<CancellationRegistration> registrations;
    registrations.reserve(100);
    for (int i = 0; i < 100; ++i) {
        // The callback looks up the vector when it runs, not when it is registered, so entry 4
        // exists by the time callback 0 needs it.
        registrations.push_back(source.Token().Register([&ran, &registrations, i] {
            ran.push_back(i);
            if (i == 0)
                registrations[4].Unregister();  // removes a later one while the cancellation runs
        }));
    }
    // Enough removals to make the state compact its list.
    for (int i = 0; i < 100; ++i) {
        // Keeps the multiples of 4, so 25 of the 100 callbacks stay registered. Entry 4 is
        // deliberately among them: callback 0 must find it still pending.
        if (i % 4 != 0)
            registrations[i].Unregister();
    }
    EXPECT_FALSE(registrations[1].IsRegistered());
    EXPECT_TRUE(registrations[8].IsRegistered());
    source.Cancel();
    // The registrations left before Cancel are 0, 4, 8, ..., 96. Callback 0 runs first and takes
    // out 4, so the expected run is 0, 8, 12, ..., 96, which is 24 values.
    std::vector<int> expected{0};
    for (int i = 8; i < 100; i += 4)
        expected.push_back(i);
    EXPECT_EQ(ran, expected);
}

TEST(Cancellation, AThrowingCallbackDoesNotStopTheOthersAndTheFirstErrorIsRaised) {
    CancellationSource source;
    int ran = 0;
    // The counting callback sits between two throwing ones, so it runs only if Cancel carries on
    // after the first exception.
    CancellationRegistration a = source.Token().Register([] { throw std::runtime_error("first"); });
    CancellationRegistration b = source.Token().Register([&] { ++ran; });
    CancellationRegistration c = source.Token().Register([] { throw std::logic_error("second"); });
    try {
        source.Cancel();
        // Without this, a Cancel that swallowed the error would skip the catch block and the test
        // would pass.
        ADD_FAILURE() << "Cancel did not rethrow";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "first");
    }
    EXPECT_EQ(ran, 1);
    // The request stands even though Cancel left by an exception.
    EXPECT_TRUE(source.IsCancellationRequested());
}

TEST(Cancellation, TheNoneTokenAndAGoneSourcesTokenCannotBeCancelled) {
    EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
    int ran = 0;
    CancellationRegistration none = CancellationToken::None().Register([&] { ++ran; });
    EXPECT_FALSE(none.IsRegistered());

    // Declared outside the block so that the token outlives its source. With the source gone and
    // never cancelled, nothing can cancel the token any more, and CanBeCanceled turns from true to
    // false.
    CancellationToken orphan;
    {
        CancellationSource source;
        orphan = source.Token();
        EXPECT_TRUE(orphan.CanBeCanceled());
    }
    EXPECT_FALSE(orphan.CanBeCanceled());
    EXPECT_FALSE(orphan.IsCancellationRequested());

    CancellationToken cancelled;
    {
        CancellationSource source;
        cancelled = source.Token();
        source.Cancel();
    }
    EXPECT_TRUE(cancelled.CanBeCanceled());  // it was cancelled: that stays true
    EXPECT_TRUE(cancelled.IsCancellationRequested());
}

TEST(Cancellation, ReassigningASourceRetiresTheOldTokens) {
    CancellationSource source;
    CancellationToken old = source.Token();
    // The old token stays tied to the state it was taken from. The assignment gives the source a
    // new state, so the Cancel below reaches only tokens taken afterwards.
    source = CancellationSource();
    EXPECT_FALSE(old.CanBeCanceled());
    source.Cancel();
    EXPECT_FALSE(old.IsCancellationRequested());
    EXPECT_TRUE(source.Token().IsCancellationRequested());
}

TEST(LinkedCancellation, FollowsAnyOfItsParents) {
    CancellationSource a;
    CancellationSource b;
    // Builds two levels: linked hangs below both a and b, and grandchild below linked. Cancelling
    // b alone must pass through linked to grandchild within the same Cancel call.
    CancellationSource linked = CancellationSource::CreateLinked({a.Token(), b.Token()});
    CancellationSource grandchild = CancellationSource::CreateLinked(linked.Token());
    EXPECT_FALSE(linked.IsCancellationRequested());
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_TRUE(grandchild.IsCancellationRequested());
    EXPECT_FALSE(a.IsCancellationRequested());  // links go downwards only

    CancellationSource child = CancellationSource::CreateLinked(a.Token());
    child.Cancel();
    EXPECT_FALSE(a.IsCancellationRequested());
}

TEST(LinkedCancellation, IsBornCancelledUnderACancelledParent) {
    CancellationSource parent;
    parent.Cancel();
    // The parent's cancellation is already over, so no later call will bring it here. CreateLinked
    // has to pick up the cancelled state itself.
    CancellationSource linked = CancellationSource::CreateLinked(parent.Token());
    EXPECT_TRUE(linked.IsCancellationRequested());
}

TEST(LinkedCancellation, ADestroyedLinkedSourceLeavesItsParent) {
    CancellationSource parent;
    CancellationToken childToken;
    {
        CancellationSource linked = CancellationSource::CreateLinked(parent.Token());
        childToken = linked.Token();
    }
    // Still linked, the parent would cancel the state the token keeps alive.
    parent.Cancel();
    EXPECT_FALSE(childToken.IsCancellationRequested());

    // The same when a per-turn source is replaced by a fresh one.
    CancellationSource turnParent;
    CancellationSource turn = CancellationSource::CreateLinked(turnParent.Token());
    CancellationToken firstTurn = turn.Token();
    // The replaced source must drop its link to turnParent, just as a destroyed one does. The
    // Cancel below then reaches the second turn and leaves the first turn's token alone.
    turn = CancellationSource::CreateLinked(turnParent.Token());
    turnParent.Cancel();
    EXPECT_FALSE(firstTurn.IsCancellationRequested());
    EXPECT_TRUE(turn.IsCancellationRequested());
}

TEST(LinkedCancellation, ACallbackMayDestroyTheSourceBeingCancelled) {
    auto* source = new CancellationSource();
    int ran = 0;
    // This callback deletes the source while that source's own Cancel is still on the call stack.
    // The pointer is captured by reference so that the test sees it become null.
    CancellationRegistration r1 = source->Token().Register([&] {
        delete source;
        source = nullptr;
    });
    CancellationRegistration r2 = source->Token().Register([&] { ++ran; });
    source->Cancel();
    EXPECT_EQ(source, nullptr);
    // The second callback still runs after the source is gone, so the list being worked through
    // must not live or die with the source object.
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace Engine

// Restrictions on the swipe stream: the veto, the order they are asked in, and the input lock that
// holders add and remove around restarts, boss introductions and modal panels.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_input/InputLock.h"
#include "game/game_input/MobileInput.h"

#include "SwipeTestSupport.h"

namespace GameInput {
namespace {

using Engine::Vector2;
using Engine::Vector2Int;

// Answers a fixed verdict and writes its name and the direction it was asked about to a shared log.
class RecordingRestriction final : public IInputRestriction {
public:
    // The log is borrowed, not copied: the fixture's vector has to outlive each call of Validate,
    // and several restrictions share it so that one list shows their relative order.
    RecordingRestriction(std::string name, int priority, bool verdict, std::vector<std::string>* log)
        : _name(std::move(name)), _priority(priority), _verdict(verdict), _log(log) {}

    bool Validate(Vector2Int swipe) override {
        _log->push_back(_name + Testing::Text(swipe));
        return _verdict;
    }
    int Priority() const override { return _priority; }

private:
    std::string _name;
    int _priority;
    bool _verdict;
    std::vector<std::string>* _log;
};

class Restrictions : public Testing::SwipeInputTest {
protected:
    Restrictions() : swipeInput(Create<MobileInput>()) {}

    std::shared_ptr<RecordingRestriction> Add(std::string name, int priority, bool verdict) {
        auto restriction = std::make_shared<RecordingRestriction>(std::move(name), priority, verdict, &log);
        swipeInput.AddRestriction(restriction);
        return restriction;
    }
    // At 25 pixels a frame the squared distance passes 2500 at 75 pixels (5625), and the next
    // gesture starts at the end point with nothing left to measure, so a call recognises one
    // swipe.
    void SwipeUp() { Drag({0, 100}); }

    // Refers to the object the base fixture owns through input; calling Create again in a test
    // would destroy it and leave this reference dangling.
    SwipeInput& swipeInput;
    std::vector<std::string> log;
};

TEST_F(Restrictions, AskedInAscendingPriorityUntilTheFirstVeto) {
    Add("late", 5, true);
    Add("first", 0, true);
    Add("veto", 3, false);
    Add("sameAsVeto", 3, true);  // equal priorities keep the order they were added in

    std::vector<int> priorities;
    for (const auto& restriction : swipeInput.Restrictions())
        priorities.push_back(restriction->Priority());
    EXPECT_EQ(priorities, (std::vector<int>{0, 3, 3, 5}));

    SwipeUp();
    EXPECT_TRUE(swipes.empty());
    // late and sameAsVeto are missing: the walk stops at the first refusal, and sameAsVeto stands
    // behind veto because it was added later.
    EXPECT_EQ(log, (std::vector<std::string>{"first(0, 1)", "veto(0, 1)"}));
}

TEST_F(Restrictions, AcceptingRestrictionsLetSwipesThroughUnchanged) {
    Add("a", 2, true);
    Add("b", 7, true);
    Drag({-100, 0});
    EXPECT_EQ(Directions(), std::vector<Vector2Int>{Vector2Int::Left()});
    EXPECT_EQ(log, (std::vector<std::string>{"a(-1, 0)", "b(-1, 0)"}));
}

TEST_F(Restrictions, TooShortGesturesAreNotOffered) {
    Add("a", 0, true);
    // 20 squared is 400, under the 1000 a release needs, so no swipe is recognised and there is
    // nothing to ask about.
    Drag({20, 0});
    EXPECT_TRUE(log.empty());
}

TEST_F(Restrictions, ARestrictionMayRemoveItselfWhileAsked) {
    // A one-shot pass that takes itself out of the live list from inside Validate: the restrictions in
    // place when the swipe was recognised are all still asked.
    class OneShot final : public IInputRestriction {
    public:
        explicit OneShot(IInput& input) : _input(input) {}
        bool Validate(Vector2Int) override {
            // The list holds the only pointer this test leaves to the object, so the code that
            // walks the restrictions must keep its own reference until Validate returns.
            std::erase_if(_input.Restrictions(), [this](const auto& r) { return r.get() == this; });
            return true;
        }
        // Ahead of second and third, so the erase shifts both while the walk is under way;
        // stepping through the live list by index would skip second.
        int Priority() const override { return 1; }

    private:
        IInput& _input;
    };
    swipeInput.AddRestriction(std::make_shared<OneShot>(swipeInput));
    Add("second", 2, true);
    Add("third", 3, true);
    SwipeUp();
    EXPECT_EQ(Directions(), std::vector<Vector2Int>{Vector2Int::Up()});
    EXPECT_EQ(log, (std::vector<std::string>{"second(0, 1)", "third(0, 1)"}));
    EXPECT_EQ(swipeInput.Restrictions().size(), 2u);
}

TEST_F(Restrictions, NullIsRejected) {
    EXPECT_THROW(swipeInput.AddRestriction(nullptr), std::invalid_argument);
    EXPECT_TRUE(swipeInput.Restrictions().empty());
}

TEST_F(Restrictions, InputLockRefusesEveryDirectionFirst) {
    InputLock lock;
    EXPECT_EQ(lock.Priority(), 0);
    for (Vector2Int direction : Engine::kDirections)
        EXPECT_FALSE(lock.Validate(direction)) << Testing::Text(direction);

    // A priority below the lock's 0 is still asked and logged before it; above, at 1, is never
    // reached.
    Add("below", -1, true);
    Add("above", 1, true);
    swipeInput.AddRestriction(std::make_shared<InputLock>());
    SwipeUp();
    EXPECT_TRUE(swipes.empty());
    EXPECT_EQ(log, std::vector<std::string>{"below(0, 1)"});
}

TEST_F(Restrictions, LockedGesturesAreDroppedAndNotReplayedOnUnlock) {
    auto lock = std::make_shared<InputLock>();
    swipeInput.AddRestriction(lock);
    // The first two drags fire before the release; the third, 1600 when squared, lies between 1000
    // and 2500 and is recognised on release, so the lock is tried on both routes.
    for (Vector2 displacement : {Vector2{0, 100}, Vector2{100, 0}, Vector2{0, 40}})
        Drag(displacement);
    EXPECT_TRUE(swipes.empty());

    std::erase(swipeInput.Restrictions(), lock);
    platform.StepFrames(10);
    EXPECT_TRUE(swipes.empty());
    Drag({0, -100});
    EXPECT_EQ(Directions(), std::vector<Vector2Int>{Vector2Int::Down()});
}

TEST_F(Restrictions, EveryHolderMustReleaseItsOwnLock) {
    auto restartLock = std::make_shared<InputLock>();
    auto panelLock = std::make_shared<InputLock>();
    swipeInput.AddRestriction(restartLock);
    swipeInput.AddRestriction(panelLock);
    EXPECT_EQ(swipeInput.Restrictions().size(), 2u);

    // Compares pointers, so one holder's release takes out its own lock and leaves the other,
    // though both have the same priority.
    std::erase(swipeInput.Restrictions(), restartLock);
    SwipeUp();
    EXPECT_TRUE(swipes.empty());

    std::erase(swipeInput.Restrictions(), panelLock);
    SwipeUp();
    EXPECT_EQ(Directions(), std::vector<Vector2Int>{Vector2Int::Up()});
}

TEST_F(Restrictions, TheLockInPlaceWhenTheSwipeIsRecognisedDecides) {
    // Locked after the press: the gesture that was already under way is vetoed.
    auto lock = std::make_shared<InputLock>();
    script.Drag(kStart, kStart + Vector2{100, 0}, 10);
    // The first frame presses and the second moves 10 pixels, far from the 2500 mark, so the lock
    // arrives before anything is recognised.
    platform.StepFrames(2);
    swipeInput.AddRestriction(lock);
    Play();
    EXPECT_TRUE(swipes.empty());

    // Unlocked mid-gesture: it goes through.
    script.Drag(kStart, kStart + Vector2{100, 0}, 10);
    platform.StepFrames(2);
    // The press came under the lock, but recognition comes at 60 pixels, after the removal. The
    // next gesture starts at 70 and its 30 pixels (900) are too short, hence one swipe.
    std::erase(swipeInput.Restrictions(), lock);
    Play();
    EXPECT_EQ(Directions(), std::vector<Vector2Int>{Vector2Int::Right()});
}

}  // namespace
}  // namespace GameInput

// The swipe engine's own rules: step time, dropped swipes, failures, the completion test, hiding,
// showing and restarting a board.

#include <exception>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tasks/Task.h"

#include "game/core/board/MovableEntity.h"
#include "game/effects/MoveEffect.h"

#include "BoardHarness.h"

namespace BoardTests {
namespace {

using CoreMechanic::Entities::Entity;
using CoreMechanic::Entities::EntityTypes;
using Engine::Vector2Int;

// A mover without a model that writes down the time of every step it is asked to take.
class StepProbe : public CoreMechanic::Entities::MovableEntity {
public:
    EntityTypes Type() const override { return EntityTypes::MovingWall; }
    CoreMechanic::Entities::CollisionStrategy OnBlocking(Entity&) override {
        return CoreMechanic::Entities::CollisionStrategy::Stop;
    }
    CoreMechanic::Entities::PenetrationStrategy OnPenetrated(Entity&) override {
        return CoreMechanic::Entities::PenetrationStrategy::None;
    }
    // Records the time first, then forwards to the base step so that the probe still travels and
    // is asked for its next step.
    void Step(Engine::Vector3 nextPosition, float moveTime) override {
        moveTimes.push_back(moveTime);
        MovableEntity::Step(nextPosition, moveTime);
    }
    std::vector<float> moveTimes;
};

struct StepTimeCase {
    float timePerCell;
    float maxMoveTime;
    Vector2Int size;
    Vector2Int direction;
    float expected;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter.
void PrintTo(const StepTimeCase& c, std::ostream* out) {
    *out << c.size.x << "x" << c.size.y << " " << c.timePerCell << "/" << c.maxMoveTime;
}

class StepTime : public testing::TestWithParam<StepTimeCase> {};

TEST_P(StepTime, ShortensStepsSoASlideAcrossTheBoardFitsMaxMoveTime) {
    const StepTimeCase& c = GetParam();
    CoreMechanic::Entities::EntitiesConfig config = BoardHarness::TestConfig();
    config.SetTimePerCell(c.timePerCell);
    config.SetMaxMoveTime(c.maxMoveTime);
    BoardHarness board(config);
    // The level is put together by hand around a grid of the case's size, so the probe is the only
    // entity on it.
    board.builder->InitGrid(c.size);

    auto probe = board.scene.CreateGameObject("Probe")->AddComponent<StepProbe>();
    // Right and Up both lead away from (0, 0), so the probe has the full width or height ahead of
    // it.
    probe->PositionInGrid = {0, 0};
    CoreMechanic::Map::BuiltLevel level{std::make_shared<CoreMechanic::Entities::BlockList>(),
                                        std::make_shared<CoreMechanic::Entities::EntityList>(),
                                        board.builder->Grid(), CoreMechanic::Map::LevelType::Default};
    level.Entities->push_back(probe);
    board.manager->InitLevel(level, *board.callbacks);
    board.manager->StartLevel();
    board.Swipe(c.direction);

    // Without this check the loop below would pass on a probe that never stepped.
    ASSERT_FALSE(probe->moveTimes.empty());
    for (float time : probe->moveTimes)
        EXPECT_FLOAT_EQ(time, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Board, StepTime,
                         testing::Values(StepTimeCase{0.1f, 0.3f, {4, 1}, Vector2Int::Right(), 0.075f},
                                         StepTimeCase{0.1f, 0.3f, {2, 1}, Vector2Int::Right(), 0.1f},
                                         StepTimeCase{0.1f, 0.3f, {2, 4}, Vector2Int::Up(), 0.075f},
                                         StepTimeCase{0.1f, 0.3f, {4, 2}, Vector2Int::Up(), 0.1f}));

// A static pad that holds whatever enters it (the Stop answer, which no shipped kind gives).
class StopPad : public Entity {
public:
    EntityTypes Type() const override { return EntityTypes::None; }
    // None lets the mover into the pad's cell; the hold comes only afterwards, from OnPenetrated.
    CoreMechanic::Entities::CollisionStrategy OnBlocking(Entity&) override {
        return CoreMechanic::Entities::CollisionStrategy::None;
    }
    CoreMechanic::Entities::PenetrationStrategy OnPenetrated(Entity&) override {
        return CoreMechanic::Entities::PenetrationStrategy::Stop;
    }
};

TEST(Penetration, StoppedPenetratorDoesNotMakeThePassSkipTheNextMover) {
    // Two movers enter two pads in the same step: the first leaves the moving list, and the walk must
    // still ask about the second, which now sits at the first's index.
    BoardHarness board;
    CoreMechanic::Map::BuiltLevel level = board.builder->Build(BoardHarness::Stage("1 . . / 2 . ."));
    for (int y = 0; y < 2; ++y) {
        auto pad = board.scene.CreateGameObject("Pad")->AddComponent<StopPad>();
        // Both pads stand in column 1, one per row, so both blocks enter theirs in the same step.
        pad->PositionInGrid = {1, y};
        level.Entities->push_back(pad);
    }
    // The pads must be in the entity list before the level is handed to the manager.
    board.manager->InitLevel(level, *board.callbacks);
    board.manager->StartLevel();
    const SwipeOutcome outcome = board.Swipe(Vector2Int::Right());

    // Without the pads both blocks would slide on to column 2.
    EXPECT_EQ(outcome.steps, 1);
    // Row y = 1 is the top one, so the first block in reading order ends there.
    EXPECT_EQ(board.manager->Blocks().at(0)->PositionInGrid, Vector2Int(1, 1));
    EXPECT_EQ(board.manager->Blocks().at(1)->PositionInGrid, Vector2Int(1, 0));
    EXPECT_TRUE(Filter(board.log, {"Stopped"}).empty())
        << "a mover stopped by what it entered is no obstacle";
}

TEST(Swiping, SwipeDuringASwipeIsDroppedNotDelayed) {
    BoardHarness board;
    board.Play("1 . . / . . 2");
    Engine::Task<> first = board.manager->OnSwipe(Vector2Int::Right());
    // A cell takes three frames at the test pace, so after two the first slide is still in its
    // first cell.
    board.RunFrames(2);
    ASSERT_TRUE(board.manager->IsSwiping());
    board.input.Swiped.Raise(Vector2Int::Left());  // through the input's event, while the first still runs
    Engine::Task<> second = board.manager->OnSwipe(Vector2Int::Up());
    // A dropped swipe hands back a task that is already complete, so a caller awaiting it does not
    // wait for the running one.
    EXPECT_TRUE(second.IsCompleted());

    board.platform->RunUntil([&] { return first.IsCompleted(); }, 600);
    // The extra second would bring out a swipe that had been queued instead of dropped.
    board.RunSeconds(1);
    EXPECT_EQ(board.Board(), ". . 1 / . . 2");
    EXPECT_EQ(Filter(board.log, {"MovementStarted"}).size(), 1u);
}

TEST(Swiping, InputSwipeRunsDetached) {
    BoardHarness board;
    board.Play("1 . .");
    board.input.Swiped.Raise(Vector2Int::Right());
    // Raising the event returns no task to wait on, so the end is read from the log, within 600
    // frames (10 s at 1/60 s).
    board.platform->RunUntil([&] { return !Filter(board.log, {"MovementCompleted"}).empty(); }, 600);
    EXPECT_EQ(board.Board(), ". . 1");
}

TEST(Swiping, SwipeBeforeAnyStageIsIgnored) {
    BoardHarness board;
    Engine::Task<> swipe = board.manager->OnSwipe(Vector2Int::Right());
    // Completed successfully is stricter than completed, which a failed task would also satisfy.
    EXPECT_TRUE(swipe.IsCompletedSuccessfully());
    EXPECT_TRUE(board.log.empty());
}

// A rule set whose step hook fails once, in the second iteration of the first swipe it sees.
class FailingCallbacks : public RecordingCallbacks {
public:
    using RecordingCallbacks::RecordingCallbacks;
    bool OnStepped(int32_t iteration) override {
        // Iteration 0 is heard before anything has moved, so iteration 1 comes after the first
        // cell. The flag is set before the throw, which lets later swipes run normally.
        if (iteration == 1 && !failed) {
            failed = true;
            throw std::runtime_error("rule set failed");
        }
        return RecordingCallbacks::OnStepped(iteration);
    }
    bool failed = false;
};

TEST(Swiping, ExceptionEndsOnlyThatSwipeAndReachesTheUnobservedHandler) {
    BoardHarness board;
    std::vector<std::string> errors;
    // The handler captures the local error list by reference, so the previous one has to be put
    // back before that list goes out of scope.
    Engine::UnobservedErrorHandler previous =
        Engine::SetUnobservedErrorHandler([&](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                errors.push_back(e.what());
            }
        });
    FailingCallbacks callbacks(*board.manager, board.log);
    board.manager->InitLevel(board.builder->Build(BoardHarness::Stage("1 . . 2")), callbacks);
    board.manager->StartLevel();

    // Raised through the input, the swipe has no awaiting caller, so its exception can only
    // surface in the handler. The 2 has two free cells to its left, enough to reach iteration 1.
    board.input.Swiped.Raise(Vector2Int::Left());
    board.RunSeconds(1);
    Engine::SetUnobservedErrorHandler(previous);

    EXPECT_EQ(errors, std::vector<std::string>{"rule set failed"});
    EXPECT_FALSE(board.manager->IsSwiping());
    // The prefix "Movement" covers both the start and the completion event, so this also proves
    // that the failed swipe skipped the after-swipe hook and both closing events.
    EXPECT_EQ(Filter(board.log, {"Movement", "ReadyToMove", "AfterSwipe"}),
              std::vector<std::string>{"MovementStarted"});

    // Emptied so that the next check sees the second swipe alone.
    board.log.clear();
    board.Swipe(Vector2Int::Right());
    EXPECT_EQ(
        Filter(board.log, {"Movement", "ReadyToMove", "AfterSwipe"}),
        (std::vector<std::string>{"MovementStarted", "AfterSwipe", "ReadyToMove", "MovementCompleted"}));
}

// A rule set that holds the mover at (1, 0) in the first step and asks for another collision pass, as
// a boss that makes blocks stick does.
class HoldingCallbacks : public RecordingCallbacks {
public:
    using RecordingCallbacks::RecordingCallbacks;
    bool OnStepped(int32_t iteration) override {
        // The base runs first, so "Stepped 0" is logged before the hold changes the lists.
        RecordingCallbacks::OnStepped(iteration);
        if (held)
            return false;
        for (auto it = SwipeMovingEntities->begin(); it != SwipeMovingEntities->end(); ++it) {
            if ((*it)->PositionInGrid == Vector2Int(1, 0)) {
                // The entity is added to the obstacles before the erase, which invalidates the
                // iterator; returning at once keeps the loop from using it again.
                SwipeObstacles->push_back(*it);
                SwipeMovingEntities->erase(it);
                held = true;
                return true;
            }
        }
        return false;
    }
    bool held = false;
};

TEST(Swiping, StepHookAskingAgainGetsAnotherCollisionPass) {
    BoardHarness board;
    HoldingCallbacks callbacks(*board.manager, board.log);
    board.manager->InitLevel(board.builder->Build(BoardHarness::Stage("1 2 . .")), callbacks);
    board.manager->StartLevel();
    board.Swipe(Vector2Int::Right());

    ASSERT_TRUE(callbacks.held);
    EXPECT_EQ(board.Board(), "1 2 . .") << "the block behind the held one stops in the second pass";
    // Block 2 is held in the first hook call, the repeated pass finds block 1 blocked by it, and
    // the hook is heard again with the same iteration, 0. Block 2 has no "Stopped" entry because
    // the hook moved it between the lists itself.
    EXPECT_EQ(Filter(board.log, {"Stepped", "Stopped"}),
              (std::vector<std::string>{"Stepped 0", "Stopped Block 1 (0, 0)", "Stepped 0"}));
}

TEST(Completion, BoardWithoutBlocksEndsWithNoWinner) {
    BoardHarness board;
    board.Play("W . .");
    board.Swipe(Vector2Int::Right());
    EXPECT_EQ(Filter(board.log, {"LevelCompleted"}), std::vector<std::string>{"LevelCompleted none"});
    // The swiping flag stays up once a stage has ended, which is what keeps further swipes out.
    EXPECT_TRUE(board.manager->IsSwiping());
}

TEST(Completion, TwoBlocksLeftDoNotEndTheStage) {
    BoardHarness board;
    board.Play("1 . 2");
    // The 2 slides next to the 1, but their values differ, so they do not merge and the board is
    // ready for another swipe.
    board.Swipe(Vector2Int::Left());
    EXPECT_TRUE(Filter(board.log, {"LevelCompleted"}).empty());
    EXPECT_FALSE(board.manager->IsSwiping());
}

TEST(Completion, EndLevelWithoutBlockIsASkip) {
    BoardHarness board;
    board.Play("1 . 2");
    board.manager->EndLevel(nullptr);
    EXPECT_EQ(Filter(board.log, {"LevelCompleted"}), std::vector<std::string>{"LevelCompleted none"});
    EXPECT_TRUE(board.manager->IsSwiping());
    Engine::Task<> swipe = board.manager->OnSwipe(Vector2Int::Left());
    // Half a second is ample for the one-cell slide the 2 would make if the swipe were accepted.
    board.RunSeconds(0.5f);
    EXPECT_EQ(board.Board(), "1 . 2") << "no swipe between the end of a stage and the next start";
}

TEST(HideAndShow, HideShrinksAllButWallsAndWaitsHideDuration) {
    BoardHarness board;
    board.Play("1 # M");
    board.Swipe(Vector2Int::Left());  // switches the block's trail on
    auto block = board.manager->Blocks().at(0);
    ASSERT_NE(block->GetMoveEffect(), nullptr);
    // Checked beforehand, as the later inactive check would prove nothing about a trail that was
    // never on.
    ASSERT_TRUE(block->GetMoveEffect()->Owner().ActiveSelf());

    Engine::Task<> hide = board.manager->HideEntities();
    // The trail goes off within the call itself, before any frame runs.
    EXPECT_FALSE(block->GetMoveEffect()->Owner().ActiveSelf());
    board.RunFrames(60);
    ASSERT_TRUE(hide.IsCompleted());
    for (const auto& entity : board.manager->Entities()) {
        const float expected = entity->Type() == EntityTypes::Wall ? 1.0f : 0.0f;
        EXPECT_NEAR(entity->Transform().LocalScale().x, expected, 1e-5f) << Describe(*entity);
    }
}

TEST(HideAndShow, HideTaskEndsAfterHideDuration) {
    BoardHarness board;
    board.Play("1 . 2");
    Engine::Task<> hide = board.manager->HideEntities();
    // The two waits bracket the end of the task between 0.2 s and 0.3 s.
    board.RunSeconds(0.2f);
    EXPECT_FALSE(hide.IsCompleted());
    board.RunSeconds(0.1f);
    EXPECT_TRUE(hide.IsCompleted());
}

TEST(HideAndShow, ShowWaitsHideDurationNotShowDuration) {
    CoreMechanic::Entities::EntitiesConfig config = BoardHarness::TestConfig();
    // A show duration far above the hide duration tells the two apart: the task is done by 0.3 s,
    // while the growing entities may need 2 s.
    config.SetShowDuration(2.0f);
    BoardHarness board(config);
    board.Play("1 . 2");
    Engine::Task<> show = board.manager->ShowEntities();
    // Showing drops every entity to zero scale at once, before the first frame.
    for (const auto& entity : board.manager->Entities())
        EXPECT_EQ(entity->Transform().LocalScale(), Engine::Vector3::Zero());
    board.RunSeconds(0.3f);
    EXPECT_TRUE(show.IsCompleted());
    // At 4.3 s in total the 2 s show tweens are over, so the final scale can be checked.
    board.RunSeconds(4.0f);
    for (const auto& entity : board.manager->Entities())
        EXPECT_NEAR(entity->Transform().LocalScale().y, 1.0f, 1e-5f);
}

TEST(Restart, RestartAcceptsSwipesAgainOnTheRespawnedBoard) {
    BoardHarness board;
    const CoreMechanic::Map::LevelGrid stage = BoardHarness::Stage("1 1 . #");
    CoreMechanic::Map::BuiltLevel level = board.Play(stage);
    // The right 1 runs up to the wall and the left one merges into it, leaving a single 2, which
    // wins the stage.
    board.Swipe(Vector2Int::Right());
    ASSERT_TRUE(board.manager->IsSwiping()) << "the stage was won";

    // The respawn is an argument, so the entities are back in place before the restart begins.
    board.manager->RestartLevel(board.builder->RespawnEntities(stage, level), *board.callbacks);
    board.RunFrames(1);
    EXPECT_FALSE(board.manager->IsSwiping());
    EXPECT_EQ(board.Board(), "1 1 . #");
    // The same swipe must give the same merge again, which shows that the restarted board really
    // plays and not just that the flag was cleared.
    board.Swipe(Vector2Int::Right());
    EXPECT_EQ(board.Board(), ". . 2 #");
}

}  // namespace
}  // namespace BoardTests

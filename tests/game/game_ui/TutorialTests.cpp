// The tutorial's hints over the real swipe engine: shown, hidden by a swipe, the next shown when the
// board stops.

#include <optional>

#include <gtest/gtest.h>

#include "game/core/Tutorial.h"
#include "game/core/helpers/StageSimulator.h"
#include "game/game_input/IInput.h"
#include "game/game_input/InputLock.h"
#include "game/game_ui/panels/TutorialUI.h"

#include "GameUIFixture.h"

namespace CoreMechanic {
namespace {

using GameUI::Panels::TutorialUI;

class FakeInput : public GameInput::IInput {
public:
    Engine::Camera* MainCamera() const override { return nullptr; }
    void SetMainCamera(Engine::Camera*) override {}
    RestrictionList& Restrictions() override { return _restrictions; }
    void AddRestriction(std::shared_ptr<GameInput::IInputRestriction> restriction) override {
        _restrictions.push_back(std::move(restriction));
    }
    bool HasInput() const override { return false; }
    Engine::Vector2 ScreenPosition() const override { return {}; }
    // A swipe as the real inputs raise it: only when no restriction vetoes it.
    void Swipe(Engine::Vector2Int direction) {
        for (const auto& restriction : _restrictions) {
            if (!restriction->Validate(direction))
                return;
        }
        Swiped.Raise(direction);
    }

private:
    RestrictionList _restrictions;
};

class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() {
        using Entities::EntityTypes;
        // Three different values: nothing merges, the stage is never won.
        board.Start(Map::LevelGrid({4, 4}, {{EntityTypes::Block, {0, 0}, 1},
                                            {EntityTypes::Block, {3, 0}, 2},
                                            {EntityTypes::Block, {0, 3}, 3}}));
    }

    // The hint on screen now, if any.
    std::optional<TutorialUI::Variant> Hint() {
        ui.Frames(1);
        auto object = ui.ui.FindVisible("tutorialUI");
        if (!object)
            return std::nullopt;
        return object->FindComponent<TutorialUI>()->CurrentVariant();
    }

    GameUI::Testing::GameUIFixture ui;
    StageSimulator board;
    FakeInput input;
};

TEST_F(TutorialTest, HintsFollowTheSwipesAndTheBoard) {
    Tutorial tutorial(input, {{0, 1}, {-1, 0}}, board.Manager(), ui.Factory());
    EXPECT_EQ(Hint(), TutorialUI::Variant::Up);
    input.Swipe({1, 0});  // any direction consumes the hint
    EXPECT_EQ(Hint(), std::nullopt);
    board.Swipe({1, 0});  // the board stops: the next hint
    EXPECT_EQ(Hint(), TutorialUI::Variant::Left);
    input.Swipe({-1, 0});
    board.Swipe({-1, 0});
    EXPECT_EQ(Hint(), std::nullopt);
    EXPECT_FALSE(tutorial.IsListening());
    board.Swipe({0, 1});
    EXPECT_EQ(Hint(), std::nullopt);
}

TEST_F(TutorialTest, ASwipeDuringAMovementStillConsumesItsHint) {
    Tutorial tutorial(input, {{0, 1}, {-1, 0}, {0, -1}}, board.Manager(), ui.Factory());
    input.Swipe({0, 1});
    input.Swipe({0, 1});  // the engine ignores it (still moving) but the hint is used up
    board.Swipe({0, 1});
    EXPECT_EQ(Hint(), TutorialUI::Variant::Down);
    EXPECT_EQ(tutorial.Swipes().size(), 1u);
}

TEST_F(TutorialTest, LockedInputKeepsTheHintUntilTheLastLockGoes) {
    Tutorial tutorial(input, {{0, -1}}, board.Manager(), ui.Factory());
    auto first = std::make_shared<GameInput::InputLock>();
    auto second = std::make_shared<GameInput::InputLock>();
    input.AddRestriction(first);
    input.AddRestriction(second);
    input.Swipe({0, -1});
    EXPECT_EQ(Hint(), TutorialUI::Variant::Down);
    std::erase(input.Restrictions(), first);
    input.Swipe({0, -1});
    EXPECT_EQ(Hint(), TutorialUI::Variant::Down);
    std::erase(input.Restrictions(), second);
    input.Swipe({0, -1});
    EXPECT_EQ(Hint(), std::nullopt);
}

TEST_F(TutorialTest, HideEndsItAtAnyPointAndAnEmptyListIsRefused) {
    {
        Tutorial tutorial(input, {{0, 1}, {1, 0}}, board.Manager(), ui.Factory());
        tutorial.Hide();
        EXPECT_EQ(Hint(), std::nullopt);
        board.Swipe({0, 1});
        EXPECT_EQ(Hint(), std::nullopt);
    }
    EXPECT_THROW(Tutorial(input, {}, board.Manager(), ui.Factory()), std::invalid_argument);
}

}  // namespace
}  // namespace CoreMechanic

// The default game mode on a real board, level manager and level provider, with a real UI manager over
// recording panels: which level a turn plays, what the progress bar is told after it, and which mode
// plays next.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/UIManager.h"
#include "game/core/game_modes/DefaultGameMode.h"
#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/Stats.h"
#include "game/flow/FlowHarness.h"
#include "game/flow/RecordingPanels.h"

namespace FlowTests {
namespace {

using CoreMechanic::Stats;
using CoreMechanic::GameModes::GameModeType;
using CoreMechanic::Map::Level;
using CoreMechanic::Map::LevelType;

// A one-stage level won by one swipe right.
std::shared_ptr<Level> OneMerge(const std::string& name, int32_t hash, LevelType type = LevelType::Default) {
    auto level = std::make_shared<Level>(std::vector{BoardTests::BoardHarness::Stage("1 1 .")},
                                         CoreMechanic::Map::Difficulty::Easy, hash, type);
    level->SetName(name);
    return level;
}

class DefaultGameModeTest : public ::testing::Test {
protected:
    DefaultGameModeTest() {
        levels.SetDefaultLevels({Configs::LevelGroup(
            true, {OneMerge("Ordinary1", 1), OneMerge("Ordinary2", 2), OneMerge("Ordinary3", 3)})});
        // Two special slots: a magnet level, then a bonus slot; two ordinary levels between them.
        levels.SetSpecialLevels(
            {Configs::LevelGroup(true, {OneMerge("Magnet1", 11, LevelType::Magnet), nullptr})});
        levels.SetSpecialLevelIn({2, 2});
        factory.mainBar = std::make_shared<RecordingBar>("mainBar", log);
    }

    void Compose() {
        levelProvider = std::make_unique<CoreMechanic::LevelProvider>(levels, h.settings);
        uiManager = std::make_unique<CoreMechanic::UIManager>(h.settings, factory, *levelProvider, h.input,
                                                              h.sounds, *h.manager);
        uiManager->Init();
        mode = std::make_unique<CoreMechanic::GameModes::DefaultGameMode>(
            *h.levelManager, *uiManager, h.settings, *levelProvider,
            [this](const Themes::Theme&) -> Themes::IThemeAnimator& { return h.themeAnimator; });
    }

    // One turn, winning the level it plays; the turn's answer.
    GameModeType PlayTurn() {
        Engine::Task<GameModeType> turn = mode->Play({});
        if (!turn.IsCompleted()) {
            EXPECT_TRUE(h.WaitForPlay());
            h.PlayerSwipe({1, 0});
        }
        EXPECT_TRUE(h.RunUntil([&] { return turn.IsCompleted(); }));
        return turn.Result();
    }
    // Where the main bar was told to go, from `from` on (its showing and hiding left out).
    std::vector<std::string> BarCalls(size_t from = 0) const {
        std::vector<std::string> calls;
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].rfind("mainBar.", 0) == 0 && log[i] != "mainBar.Active" &&
                log[i] != "mainBar.Inactive")
                calls.push_back(log[i]);
        return calls;
    }

    FlowHarness h;
    Stats::ScopedStore binding{h.store};
    Configs::LevelsConfig levels;
    std::vector<std::string> log;
    RecordingFactory factory{log};
    std::unique_ptr<CoreMechanic::LevelProvider> levelProvider;
    std::unique_ptr<CoreMechanic::UIManager> uiManager;
    std::unique_ptr<CoreMechanic::GameModes::DefaultGameMode> mode;
};

// After the special level, the bar points at the next special slot (here a bonus slot) with its
// countdown; after an ordinary level it only steps on.
TEST_F(DefaultGameModeTest, AfterASpecialLevelTheBarPointsAtTheNextSpecialSlot) {
    Stats::SetLevelsTillNextSpecial(0);
    Compose();
    ASSERT_EQ(levelProvider->CurrentLevel()->Name(), "Magnet1");

    size_t mark = log.size();
    EXPECT_EQ(PlayTurn(), GameModeType::Default);
    EXPECT_EQ(mode->CurrentLevel()->Name(), "Magnet1");
    EXPECT_EQ(Stats::LevelsTillNextSpecial(), 2);
    EXPECT_EQ(BarCalls(mark), (std::vector<std::string>{"mainBar.Next", "mainBar.SetRewarded 2"}))
        << "the next special slot is a bonus slot two levels on";

    mark = log.size();
    EXPECT_EQ(PlayTurn(), GameModeType::Default);
    EXPECT_EQ(mode->CurrentLevel()->Name(), "Ordinary1");
    EXPECT_EQ(BarCalls(mark), (std::vector<std::string>{"mainBar.Next"})) << "no new chapter";

    mark = log.size();
    EXPECT_EQ(PlayTurn(), GameModeType::Rewarded) << "the bonus slot comes next";
    EXPECT_EQ(mode->CurrentLevel()->Name(), "Ordinary2");
    EXPECT_EQ(BarCalls(mark), (std::vector<std::string>{"mainBar.Next"}));

    EXPECT_EQ(PlayTurn(), GameModeType::Rewarded) << "a bonus slot is the rewarded mode's";
    EXPECT_EQ(std::count(h.flow.begin(), h.flow.end(), "LevelCompleted"), 3) << "no level at the slot";
}

TEST_F(DefaultGameModeTest, AfterASpecialLevelBeforeAnotherTheBarTargetsThatLevel) {
    levels.SetSpecialLevels({Configs::LevelGroup(
        true, {OneMerge("Magnet1", 11, LevelType::Magnet), OneMerge("Lock1", 12, LevelType::Lock)})});
    Stats::SetLevelsTillNextSpecial(0);
    Compose();
    const size_t mark = log.size();
    EXPECT_EQ(PlayTurn(), GameModeType::Default);
    EXPECT_EQ(BarCalls(mark), (std::vector<std::string>{"mainBar.Next", "mainBar.SetTarget Lock1 2"}));
}

}  // namespace
}  // namespace FlowTests

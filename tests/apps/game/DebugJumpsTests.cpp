// The developer window's jumps through the whole game, composed headless in this process over a real
// progress file: the game loop, the level manager, the providers and the UI panels all take part, and
// the levels after a jump are played by the autoplayer's swipes.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/input/Input.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/SqliteStore.h"

#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/RewardedLevelProvider.h"
#include "game/core/helpers/Stats.h"
#include "game/core/map/LevelFile.h"
#include "game/debug/DebugJumps.h"

#include "HeadlessGame.h"
#include "mergeway/Game.h"

namespace fs = std::filesystem;
using CoreMechanic::Stats;
using CoreMechanic::GameModes::GameModeType;
using CoreMechanic::Map::LevelType;

namespace {

// One run of the game on the progress file of the test.
class Session {
public:
    // Opens or creates progress.db in the given folder, so a later Session on the same folder
    // picks up the progress an earlier one stored. Without a practice level the game plays its
    // normal sequence.
    explicit Session(const fs::path& dir, std::shared_ptr<CoreMechanic::Map::Level> practice = nullptr)
        : _store(dir / "progress.db") {
        App::Game::Options options;
        options.level = std::move(practice);
        options.dataDirectory = dir;
        _game = TestSupport::HeadlessGame(_input, _store, std::move(options));
    }

    // Frames until the condition holds; false after `frames` frames.
    bool RunUntil(const std::function<bool()>& condition, int frames = 3000) {
        // The condition is tested before each frame, so one that holds already costs no frames.
        // While the game is not composed yet Installer() is null and the condition is skipped,
        // which lets conditions use the accessors below freely. A Run(1) that returns 0 ran no
        // frame, so waiting longer would be pointless.
        for (int i = 0; i < frames; ++i) {
            if (_game->Installer() != nullptr && condition())
                return true;
            if (_game->Run(1) == 0)
                return false;
        }
        return false;
    }
    // The stage on the board takes swipes.
    bool WaitForBoard() {
        // An accepted jump can still be pending while the old board is up and playable; without
        // the IsPending test this wait would end at once on the level being left.
        return RunUntil([this] {
            const CoreMechanic::LevelManager& manager = Installer().LevelManager();
            return manager.BoardsSetUp() > 0 && !manager.IsChangingBoard() && !Jumps().IsPending();
        });
    }

    // Dereferences without a check: call it from a RunUntil condition or after a wait has
    // succeeded, when the installer exists.
    Installers::GameInstaller& Installer() const { return *_game->Installer(); }
    DebugTools::DebugJumps& Jumps() const { return Installer().DebugJumps(); }
    // The level on the board, as the level manager holds it; NextLevelName asks the level provider
    // instead, and the two can differ after a level is won.
    std::string CurrentLevelName() const {
        const auto& level = Installer().LevelManager().CurrentLevel();
        return level ? level->Name() : "";
    }
    std::string NextLevelName() const {
        // A null level from the provider is reported as a bonus slot, so the result is never an
        // empty name that a comparison could match by accident.
        const auto level = Installer().LevelProvider().CurrentLevel();
        return level ? level->Name() : "bonus slot";
    }
    App::Game& Game() { return *_game; }

private:
    // Members are destroyed in reverse order, so the game goes first, while the store and input
    // handed to it by reference still exist. Keep _game last.
    Engine::SqliteStore _store;
    Engine::Input _input;
    std::unique_ptr<App::Game> _game;
};

class DebugJumpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests running side by side from sharing a progress file.
        _dir = fs::path(::testing::TempDir()) /
               ("mergeway-jumps-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, so each test starts
        // without progress.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    fs::path _dir;
};

TEST_F(DebugJumpsTest, ABossJumpIsPlayedAndTheSequenceGoesOnFromWhereItWas) {
    // These outlive the first session, to be compared with what the second one reads back from the
    // file.
    std::string ordinaryAfter;
    std::string specialAfter;
    std::string boss;
    {
        // The inner block ends this session before the next opens the same file, so nothing but
        // stored progress can carry over.
        Session session(_dir);
        ASSERT_TRUE(session.WaitForBoard());
        const std::string ordinaryBefore = session.CurrentLevelName();
        const int32_t levelsPlayed = Stats::LevelsPlayed();

        const DebugTools::DebugJumps::Outcome outcome = session.Jumps().JumpToBoss(LevelType::BossPaint);
        ASSERT_TRUE(outcome.accepted) << outcome.message;
        ASSERT_TRUE(session.WaitForBoard());
        const auto& level = session.Installer().LevelManager().CurrentLevel();
        ASSERT_EQ(level->LevelType(), LevelType::BossPaint) << level->Name();
        boss = level->Name();
        // The countdown to the next special level stands at zero while the boss is the level being
        // played.
        EXPECT_EQ(Stats::LevelsTillNextSpecial(), 0);
        EXPECT_EQ(session.Installer().LevelManager().CurrentStage(), 0);
        // The jump says what it changed; counters of play are left alone.
        ASSERT_FALSE(session.Jumps().Messages().empty());
        EXPECT_NE(session.Jumps().Messages().back().find("Jumped to the next paint boss"), std::string::npos)
            << session.Jumps().Messages().back();
        EXPECT_NE(session.Jumps().Messages().back().find("LevelsTillNextSpecial"), std::string::npos)
            << session.Jumps().Messages().back();
        EXPECT_EQ(Stats::LevelsPlayed(), levelsPlayed);

        // Played to the end by swipes: the boss counts, and the ordinary level that was on the board
        // before the jump is next.
        const int32_t paintBosses = Stats::PaintBossesCompleted();
        // Asks for one level. The frame count below is a ceiling: at 60 frames a second, 20000
        // frames are about 333 seconds of game time.
        session.Game().Autoplay(1, false);
        session.Game().Run(20000);
        // The message after << is evaluated only when the assertion fails, so Failure() is
        // dereferenced only when it holds something.
        ASSERT_FALSE(session.Game().Autoplaying()->Failure()) << *session.Game().Autoplaying()->Failure();
        ASSERT_EQ(session.Game().Autoplaying()->LevelsCompleted(), 1);
        EXPECT_EQ(Stats::PaintBossesCompleted(), paintBosses + 1);
        EXPECT_EQ(Stats::LevelsPlayed(), levelsPlayed + 1);
        // Winning the boss restarts the countdown from the zero seen above; the check is a lower
        // bound, not an exact interval.
        EXPECT_GE(Stats::LevelsTillNextSpecial(), 2);
        // The jump used up no ordinary level: the one interrupted by the boss is offered again.
        EXPECT_EQ(session.NextLevelName(), ordinaryBefore);
        ordinaryAfter = session.NextLevelName();
        const auto special = session.Installer().LevelProvider().NextSpecialLevel();
        specialAfter = special ? special->Name() : "bonus slot";
        // A won boss must not come up again as the next special entry.
        EXPECT_NE(specialAfter, boss);
    }
    // The progress file holds the same place.
    Session reopened(_dir);
    ASSERT_TRUE(reopened.WaitForBoard());
    EXPECT_EQ(reopened.CurrentLevelName(), ordinaryAfter);
    const auto special = reopened.Installer().LevelProvider().NextSpecialLevel();
    EXPECT_EQ(special ? special->Name() : "bonus slot", specialAfter);
    // Finds the boss by name, since this session loaded its own level objects. Entries without a
    // level are skipped. If no name matches, the lambda returns size() and at() throws, failing
    // the test instead of reading past the end.
    EXPECT_TRUE(CoreMechanic::LevelProvider::IsLevelCompleted(
        reopened.Installer().LevelProvider().SpecialLevelSource().Sequence().at([&] {
            const auto& sequence = reopened.Installer().LevelProvider().SpecialLevelSource().Sequence();
            for (size_t i = 0; i < sequence.size(); ++i)
                if (sequence[i] && sequence[i]->Name() == boss)
                    return i;
            return sequence.size();
        }())));
}

TEST_F(DebugJumpsTest, AnOrdinaryLevelJumpLastsAcrossARestartAndCanGoBack) {
    std::string target;
    {
        Session session(_dir);
        ASSERT_TRUE(session.WaitForBoard());
        const auto levels = session.Jumps().OrdinaryLevels();
        // Guarantees that indices 28 and 29, used below, exist. Indices start at zero, so 29 is
        // the thirtieth level.
        ASSERT_GT(levels.size(), 30u);
        target = levels[29].name;
        ASSERT_TRUE(session.Jumps().JumpToOrdinaryLevel(29).accepted);
        ASSERT_TRUE(session.WaitForBoard());
        EXPECT_EQ(session.CurrentLevelName(), target);
        const auto after = session.Jumps().OrdinaryLevels();
        // The jump marks the level before the target as completed and leaves the target open,
        // which is what makes it the current one.
        EXPECT_TRUE(after[28].completed);
        EXPECT_FALSE(after[29].completed);
    }
    {
        Session reopened(_dir);
        ASSERT_TRUE(reopened.WaitForBoard());
        EXPECT_EQ(reopened.CurrentLevelName(), target);
        // Back to the start: everything from the first level on is open again.
        ASSERT_TRUE(reopened.Jumps().JumpToOrdinaryLevel(0).accepted);
        ASSERT_TRUE(reopened.WaitForBoard());
        // Reuses target for the first level's name, which the third session must find on its
        // board.
        target = reopened.Jumps().OrdinaryLevels()[0].name;
        EXPECT_EQ(reopened.CurrentLevelName(), target);
    }
    Session again(_dir);
    ASSERT_TRUE(again.WaitForBoard());
    EXPECT_EQ(again.CurrentLevelName(), target);
}

TEST_F(DebugJumpsTest, TheRewardedModeJumpReachesABonusSlotAndTheDefaultJumpLeavesIt) {
    Session session(_dir);
    ASSERT_TRUE(session.WaitForBoard());
    ASSERT_TRUE(session.Jumps().JumpToGameMode(GameModeType::Rewarded).accepted);
    // Accepted means only that the request was taken; it is carried out in later frames, once
    // IsPending turns false.
    ASSERT_TRUE(session.RunUntil([&] { return !session.Jumps().IsPending(); }));
    EXPECT_TRUE(session.Installer().LevelProvider().IsBonusSlot());
    // Standing at a bonus slot does not start a pack: the prompt has not been answered yet.
    EXPECT_FALSE(CoreMechanic::RewardedLevelProvider::IsActive());
    ASSERT_TRUE(
        session.RunUntil([&] { return session.Game().UI().FindVisible("rewardedPrompt") != nullptr; }));

    // The offer on screen keeps the turn going: the jump waits for its answer.
    ASSERT_TRUE(session.Jumps().JumpToGameMode(GameModeType::Default).accepted);
    // Thirty frames, half a second, give the pending jump a chance to go through if the prompt did
    // not hold it back.
    session.Game().Run(30);
    EXPECT_TRUE(session.Jumps().IsPending());
}

// A bonus pack in progress (as a quit in the middle of one leaves it) resumes in its own theme; a jump
// out of it puts the main theme back, takes the bonus bar away and leaves the pack, for good.
TEST_F(DebugJumpsTest, AJumpOutOfABonusPackLeavesItAndItsTheme) {
    std::string mainTheme;
    {
        Session session(_dir);
        ASSERT_TRUE(session.WaitForBoard());
        // Kept as a name because theme objects belong to a session and cannot be compared across
        // restarts.
        mainTheme = session.Installer().Settings().Theme()->Name();
        ASSERT_TRUE(session.Jumps().JumpToGameMode(GameModeType::Rewarded).accepted);
        ASSERT_TRUE(session.RunUntil([&] { return !session.Jumps().IsPending(); }));
        ASSERT_TRUE(session.Installer().LevelProvider().IsBonusSlot());
    }
    {
        // Writes the flag straight into the file between two sessions, with the position already
        // at a bonus slot. The block closes this store before the next session opens the file.
        Engine::SqliteStore store(_dir / "progress.db");
        store.SetInt(CoreMechanic::RewardedLevelProvider::IsActiveKey, 1);
    }
    std::string target;
    {
        Session session(_dir);
        ASSERT_TRUE(session.WaitForBoard());
        ASSERT_TRUE(CoreMechanic::RewardedLevelProvider::IsActive());
        const auto pack = session.Installer().RewardedProvider().Current();
        ASSERT_TRUE(pack && pack->Theme());
        // Both sides come from the same session, so comparing the theme objects themselves works
        // here.
        EXPECT_EQ(session.Installer().Settings().Theme(), pack->Theme());
        EXPECT_NE(session.Game().UI().FindVisible("bossProgressBar"), nullptr);

        target = session.Jumps().OrdinaryLevels().at(4).name;
        ASSERT_TRUE(session.Jumps().JumpToOrdinaryLevel(4).accepted);
        ASSERT_TRUE(session.WaitForBoard());
        EXPECT_EQ(session.CurrentLevelName(), target);
        EXPECT_FALSE(CoreMechanic::RewardedLevelProvider::IsActive());
        EXPECT_EQ(session.Installer().Settings().Theme()->Name(), mainTheme);
        // The bar may take some frames to disappear, so its absence is waited for rather than
        // checked at once.
        EXPECT_TRUE(
            session.RunUntil([&] { return session.Game().UI().FindVisible("bossProgressBar") == nullptr; }));
        EXPECT_EQ(session.Installer().Gameplay().NextGameModeType(), GameModeType::Default);
    }
    // A third start shows that leaving the pack was stored: otherwise the flag written above would
    // bring the pack and its theme back.
    Session reopened(_dir);
    ASSERT_TRUE(reopened.WaitForBoard());
    EXPECT_EQ(reopened.CurrentLevelName(), target);
    EXPECT_EQ(reopened.Installer().Settings().Theme()->Name(), mainTheme);
}

// A jump while a boss introduction waits for its tap: the introduction goes with its input lock, and
// the next level takes swipes.
TEST_F(DebugJumpsTest, AJumpDuringABossIntroductionLeavesTheBoardPlayable) {
    Session session(_dir);
    ASSERT_TRUE(session.WaitForBoard());
    ASSERT_TRUE(session.Jumps().JumpToBoss(LevelType::BossMergeTarget).accepted);
    ASSERT_TRUE(session.WaitForBoard());
    ASSERT_TRUE(session.RunUntil([&] { return session.Game().UI().FindVisible("bossUI") != nullptr; }));
    // Establishes that there is a lock to remove; without it the rest of the test would prove
    // nothing.
    ASSERT_FALSE(session.Installer().Input().Restrictions().empty()) << "the introduction locks the board";

    ASSERT_TRUE(session.Jumps().JumpToOrdinaryLevel(2).accepted);
    ASSERT_TRUE(session.WaitForBoard());
    EXPECT_EQ(session.CurrentLevelName(), session.Jumps().OrdinaryLevels()[2].name);
    EXPECT_TRUE(session.RunUntil([&] { return session.Game().UI().FindVisible("bossUI") == nullptr; }));
    // The autoplayer plays by swipes, so completing a level shows that the introduction's input
    // lock is gone.
    session.Game().Autoplay(1, false);
    session.Game().Run(20000);
    ASSERT_FALSE(session.Game().Autoplaying()->Failure()) << *session.Game().Autoplaying()->Failure();
    EXPECT_EQ(session.Game().Autoplaying()->LevelsCompleted(), 1);
}

TEST_F(DebugJumpsTest, RefusedJumpsSayWhyAndChangeNothing) {
    Session session(_dir);
    ASSERT_TRUE(session.WaitForBoard());
    const std::string level = session.CurrentLevelName();
    DebugTools::DebugJumps& jumps = session.Jumps();
    // The count is also the first index past the end, used below as the smallest index that is too
    // large.
    const int ordinary = static_cast<int>(jumps.OrdinaryLevels().size());
    struct Case {
        // Held as a function so that each jump is made inside the loop, next to the checks on its
        // outcome.
        std::function<DebugTools::DebugJumps::Outcome()> jump;
        std::string says;
    };
    // Messages number levels from one, so index -1 is reported as level 0. The Default and Sunrise
    // cases are refused because a fresh game is already in that mode and theme.
    const std::vector<Case> cases = {
        {[&] { return jumps.JumpToOrdinaryLevel(-1); }, "No ordinary level 0"},
        {[&] { return jumps.JumpToOrdinaryLevel(ordinary); }, "the main sequence has"},
        {[&] { return jumps.JumpToSpecialEntry(100000); }, "No special entry"},
        {[&] { return jumps.JumpToBoss(LevelType::Lock); }, "No boss kind"},
        {[&] { return jumps.JumpToGameMode(GameModeType::Default); }, "playing already"},
        {[&] { return jumps.JumpToTheme("Nowhere"); }, "No theme is named 'Nowhere' (Sunrise"},
        {[&] { return jumps.JumpToTheme("Sunrise"); }, "The theme is Sunrise already"},
    };
    for (const Case& c : cases) {
        const DebugTools::DebugJumps::Outcome outcome = c.jump();
        EXPECT_FALSE(outcome.accepted) << c.says;
        EXPECT_NE(outcome.message.find(c.says), std::string::npos) << outcome.message;
    }
    EXPECT_FALSE(jumps.IsPending());
    // Half a second more, so that a refused jump that was queued anyway would show up as a
    // different level.
    session.Game().Run(30);
    EXPECT_EQ(session.CurrentLevelName(), level);
}

TEST_F(DebugJumpsTest, APracticeRunHasNoSequenceToJumpIn) {
    Session session(_dir, CoreMechanic::Map::LevelFile::Load(std::string(MERGEWAY_ASSETS_DIR) +
                                                             "/levels/Level_017.json"));
    ASSERT_TRUE(session.WaitForBoard());
    // The list is built before the loop body runs, so all three jumps have been requested by the
    // first check.
    for (const DebugTools::DebugJumps::Outcome& outcome :
         {session.Jumps().JumpToOrdinaryLevel(3), session.Jumps().JumpToBoss(LevelType::BossPaint),
          session.Jumps().JumpToGameMode(GameModeType::Rewarded)}) {
        EXPECT_FALSE(outcome.accepted);
        EXPECT_NE(outcome.message.find("practice run"), std::string::npos) << outcome.message;
    }
    // A theme change does not depend on the level sequence, so a practice run accepts it.
    EXPECT_TRUE(session.Jumps().JumpToTheme("Nebula").accepted);
}

}  // namespace

// What only looks or sounds random in the whole game, composed headless in this process (a theme's
// timed effects and the sounds they pick, random pitches, trails), never draws from the generator a
// merge-target board drops its blocks from: an idle board leaves it alone, and swipes in the game
// drop what the stage simulator, with no theme, sound or effect, drops from the same board. The hint
// searches with that simulator from the generator's state, and an undo sets the state back for the
// same swipe to drop the same blocks.

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/SqliteStore.h"

#include "game/core/BoardAssist.h"
#include "game/core/LevelManager.h"
#include "game/core/board/EntitiesManager.h"
#include "game/core/helpers/StageSimulator.h"
#include "game/core/map/LevelFile.h"

#include "HeadlessGame.h"
#include "mergeway/Game.h"
#include "mergeway/Script.h"

namespace fs = std::filesystem;

namespace {

class PresentationRandom : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        _dir = fs::path(::testing::TempDir()) / ("mergeway-presentation-random-" + std::to_string(getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _store = std::make_unique<Engine::SqliteStore>(_dir / "progress.db");
        App::Game::Options options;
        options.dataDirectory = _dir;
        options.level = CoreMechanic::Map::LevelFile::Load(std::string(MERGEWAY_ASSETS_DIR) +
                                                           "/levels/Level_BossMergeTarget_3.json");
        options.theme = GetParam();
        _game = TestSupport::HeadlessGame(_input, *_store, std::move(options));
    }
    void TearDown() override {
        _game.reset();
        _store.reset();
        fs::remove_all(_dir);
    }

    const Installers::GameInstaller* Installer() const { return _game->Installer(); }
    bool AtRest() const {
        const Installers::GameInstaller* installer = Installer();
        return installer != nullptr && installer->LevelManager().BoardsSetUp() > 0 &&
               !installer->EntitiesManager().IsSwiping();
    }
    // Runs until a board is up and no swipe is being resolved; false when that never comes.
    bool RunUntilAtRest() {
        for (int frame = 0; frame < 3000 && !AtRest(); ++frame)
            _game->Run(1);
        return AtRest();
    }
    CoreMechanic::BoardSnapshot Board() const { return Installer()->BoardAssist().History().Current(); }
    // A headless game ends with its script: the last wait keeps it going.
    void Play(const std::string& command) {
        std::istringstream lines(command + "\nwait 30\n");
        auto parsed = App::Script::Parse(lines);
        ASSERT_TRUE(std::holds_alternative<App::Script>(parsed));
        _game->PlayScript(std::get<App::Script>(std::move(parsed)), _errors);
        _game->Run(2);
    }

    fs::path _dir;
    std::unique_ptr<Engine::SqliteStore> _store;
    Engine::Input _input;
    std::ostringstream _errors;
    std::unique_ptr<App::Game> _game;
};

TEST_P(PresentationRandom, LeavesTheRulesGeneratorAloneOnAnIdleBoard) {
    ASSERT_TRUE(RunUntilAtRest()) << "the board never came up";
    const Engine::RandomState before = Engine::Random::Global().State();
    // Fifteen seconds: the theme's timed effects (a shine or a blink every few seconds, each with a
    // sound picked at random) fire several times.
    _game->Run(900);
    EXPECT_EQ(Engine::Random::Global().State(), before);
    EXPECT_EQ(Board().random, before) << "the board's generator, which the next drop comes from";
}

// Swipes on a merge-target board in the game end on the boards, drops included, that the stage
// simulator (no theme, no sound, no effects) reaches with the same swipes from the same board.
TEST_P(PresentationRandom, LetsTheGameDropWhatTheSimulatorPredicts) {
    ASSERT_TRUE(RunUntilAtRest()) << "the board never came up";
    // The boss introduction waits for a tap; then the theme's effects play on their timers a while.
    Play("wait 2\ntap 360 900\nwait 4");
    _game->Run(400);
    ASSERT_TRUE(RunUntilAtRest());
    const char* const kSwipes[] = {"up", "right", "down", "left", "up", "right", "down", "left"};
    // The simulator first: while one exists, its frame loop and tweens are the current ones; and it
    // draws from the game's generator, whose state is kept for the game.
    std::vector<CoreMechanic::BoardSnapshot> expected;
    size_t drops = 0;
    {
        const Engine::RandomScope keepGameRandom(Engine::Random::Global().State());
        CoreMechanic::StageSimulator simulator;
        simulator.Start(Board());

        for (const Engine::Vector2Int& direction :
             {Engine::kDirections[0], Engine::kDirections[1], Engine::kDirections[2], Engine::kDirections[3],
              Engine::kDirections[0], Engine::kDirections[1], Engine::kDirections[2],
              Engine::kDirections[3]}) {
            const Engine::RandomState before = simulator.Snapshot().random;
            simulator.Swipe(direction);
            if (simulator.Won())
                break;
            expected.push_back(simulator.Snapshot());
            drops += expected.back().random != before ? 1 : 0;  // a drop draws its cell and value
        }
    }
    ASSERT_GE(drops, 2u) << "the swipes drop too few blocks to tell";
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(std::string("swipe ") + std::to_string(i + 1) + ", " + kSwipes[i]);
        Play(std::string("swipe ") + kSwipes[i]);
        ASSERT_TRUE(RunUntilAtRest()) << "the swipe never ended";
        _game->Run(60);
        ASSERT_EQ(Board().entities, expected[i].entities);
        ASSERT_EQ(Board().random, expected[i].random);
    }
    EXPECT_TRUE(_errors.str().empty()) << _errors.str();
}

// The themes with timed effects: blinks on the blocks, and a shine.
INSTANTIATE_TEST_SUITE_P(Themes, PresentationRandom, ::testing::Values("Nebula", "Gold"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

// What only looks or sounds random in the whole game, composed headless in this process (a theme's
// timed effects and the sounds they pick), never draws from the generator a merge-target board drops
// its blocks from: the hint searches from that generator's state as the board stands, and an undo sets
// it back for the same swipe to drop the same blocks, so an effect firing between two swipes must not
// move it.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/SqliteStore.h"

#include "game/core/BoardAssist.h"
#include "game/core/LevelManager.h"
#include "game/core/board/EntitiesManager.h"
#include "game/core/map/LevelFile.h"

#include "mergeway/Game.h"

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
        options.assetsDirectory = MERGEWAY_ASSETS_DIR;
        options.dataDirectory = _dir;
        options.level =
            CoreMechanic::Map::LevelFile::Load(std::string(MERGEWAY_ASSETS_DIR) + "/levels/Level_010.json");
        options.theme = GetParam();
        options.loadingTime = 0;
        options.noAds = true;
        _game = std::make_unique<App::Game>(
            std::make_unique<Engine::HeadlessPlatform>(Engine::HeadlessPlatform::kDefaultStep,
                                                       Engine::Vector2Int{720, 1280}),
            _input, *_store, std::move(options));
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

    fs::path _dir;
    std::unique_ptr<Engine::SqliteStore> _store;
    Engine::Input _input;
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

// The themes with timed effects: blinks on the blocks, and a shine.
INSTANTIATE_TEST_SUITE_P(Themes, PresentationRandom, ::testing::Values("Nebula", "Gold"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

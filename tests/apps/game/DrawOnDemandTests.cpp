// Draw on demand through the whole game, composed headless in this process: once the first board is
// up and its entrance has played, frames change nothing and none would be drawn; a swipe draws again
// at once, and the board at rest after it stops drawing again. The count is the frame loop's, kept by
// the same check a window's renderer makes.

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <variant>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/input/Input.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/SqliteStore.h"

#include "game/core/LevelManager.h"
#include "game/core/map/LevelFile.h"

#include "HeadlessGame.h"
#include "mergeway/Game.h"
#include "mergeway/Script.h"

namespace fs = std::filesystem;

namespace {

class DrawOnDemandTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::path(::testing::TempDir()) / ("mergeway-redraw-" + std::to_string(getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _store = std::make_unique<Engine::SqliteStore>(_dir / "progress.db");
        App::Game::Options options;
        options.dataDirectory = _dir;
        // A practice run of a stage without a tutorial (whose pointing hand moves all the time).
        options.level =
            CoreMechanic::Map::LevelFile::Load(std::string(MERGEWAY_ASSETS_DIR) + "/levels/Level_010.json");
        _game = TestSupport::HeadlessGame(_input, *_store, std::move(options));
    }
    void TearDown() override {
        _game.reset();
        _store.reset();
        fs::remove_all(_dir);
    }

    // Runs until the board is up and has stopped drawing for a second; false when it never does.
    bool SettleOnTheBoard() {
        for (int frame = 0; frame < 3000; ++frame) {
            _game->Run(1);
            const Installers::GameInstaller* installer = _game->Installer();
            if (installer == nullptr || installer->LevelManager().BoardsSetUp() == 0)
                continue;
            const int64_t drawn = Loop().FramesDrawn();
            _game->Run(60);
            if (Loop().FramesDrawn() == drawn)
                return true;
        }
        return false;
    }
    void Play(const std::string& text) {
        std::istringstream lines(text);
        auto parsed = App::Script::Parse(lines);
        ASSERT_TRUE(std::holds_alternative<App::Script>(parsed));
        _game->PlayScript(std::get<App::Script>(std::move(parsed)), _errors);
    }
    Engine::FrameLoop& Loop() { return _game->Platform().Loop(); }

    fs::path _dir;
    std::unique_ptr<Engine::SqliteStore> _store;
    Engine::Input _input;
    std::ostringstream _errors;
    std::unique_ptr<App::Game> _game;
};

TEST_F(DrawOnDemandTest, AnIdleBoardDrawsNothingAndASwipeDrawsUntilTheBoardRestsAgain) {
    ASSERT_TRUE(SettleOnTheBoard()) << "the first board never came to rest";
    const int64_t atRest = Loop().FramesDrawn();
    _game->Run(300);
    EXPECT_EQ(Loop().FramesDrawn(), atRest) << "five seconds of an idle board";

    // A headless game ends with its script: the last wait keeps it going while the board settles.
    Play("swipe left\nwait 0.1\nswipe right\nwait 0.1\nswipe up\nwait 0.1\nswipe down\nwait 30\n");
    _game->Run(2);
    const int64_t afterPress = Loop().FramesDrawn();
    _game->Run(60);
    EXPECT_GT(Loop().FramesDrawn(), afterPress + 10) << "the swipes moved the board";

    ASSERT_TRUE(SettleOnTheBoard()) << "the board never came to rest after the swipes";
    EXPECT_TRUE(_errors.str().empty()) << _errors.str();
}

}  // namespace

// The whole game started headless in this process over a copy of the shipped assets with one UI
// template taken away: the start is refused before any level, naming the file and member that give the
// missing name, instead of failing when the name is first used (the first advertisement, the second
// merge boss, the bonus-pack prompt).

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/input/Input.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/SqliteStore.h"

#include "game/installers/AssetReferences.h"

#include "mergeway/Game.h"

namespace fs = std::filesystem;

namespace {

class StartupAssetCheck : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::path(::testing::TempDir()) /
               ("mergeway-asset-check-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir / "data");
        fs::copy(MERGEWAY_ASSETS_DIR, _dir / "assets", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Starts the game over the test's assets for up to `frames` frames; the error that stops it, if any.
    std::unique_ptr<Installers::AssetReferenceError> Start(int frames = 10) {
        Engine::SqliteStore store(_dir / "data" / "progress.db");
        Engine::Input input;
        App::Game::Options options;
        options.assetsDirectory = _dir / "assets";
        options.dataDirectory = _dir / "data";
        options.loadingTime = 0;
        options.noAds = true;
        App::Game game(std::make_unique<Engine::HeadlessPlatform>(Engine::HeadlessPlatform::kDefaultStep,
                                                                  Engine::Vector2Int{720, 1280}),
                       input, store, std::move(options));
        try {
            game.Run(frames);
        } catch (const Installers::AssetReferenceError& error) {
            EXPECT_EQ(game.Installer(), nullptr) << "refused before the game was composed";
            return std::make_unique<Installers::AssetReferenceError>(error);
        }
        EXPECT_NE(game.Installer(), nullptr);
        return nullptr;
    }

    fs::path _dir;
};

TEST_F(StartupAssetCheck, TheShippedAssetsStart) {
    EXPECT_EQ(Start(), nullptr);
}

TEST_F(StartupAssetCheck, AMissingTemplateIsRefusedAtStartNamingWhoNamesIt) {
    struct Case {
        std::string removed;  // under the assets folder
        std::string file;     // how the refusal's file ends
        std::string member;
    };
    for (const Case& c : {Case{"ui/panels/adCard.json", "ui/panels/adCard.json", ""},
                          Case{"ui/panels/iconMergeBoss2.json", "ui/icons.json", "mergeBossIcons[1]"},
                          Case{"ui/panels/GoldPreview.json", "themes/gold.json", "preview"},
                          Case{"ui/panels/GoldMazeIcon.json", "themes/gold.json", "ui.mazeThemeIcon"}}) {
        SCOPED_TRACE(c.removed);
        const fs::path removed = _dir / "assets" / c.removed;
        const fs::path keep = _dir / "kept.json";
        fs::rename(removed, keep);
        const std::unique_ptr<Installers::AssetReferenceError> error = Start();
        fs::rename(keep, removed);
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->File().ends_with(c.file)) << error->what();
        EXPECT_EQ(error->Member(), c.member) << error->what();
    }
}

}  // namespace

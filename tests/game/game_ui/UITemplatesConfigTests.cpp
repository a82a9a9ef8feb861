/*
 * Checks how the JSON file that maps UI slots to template names is loaded. Small files are written
 * to a temporary directory and read back through Load, which either fills the slots or throws a
 * UILoadError. The last test loads the shipped file instead.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/store/TempDirectory.h"

#include "game/game_ui/IUIFactory.h"
#include "game/game_ui/UILoadError.h"
#include "game/game_ui/UITemplatesConfig.h"

namespace GameUI {
namespace {

std::filesystem::path Write(const std::filesystem::path& dir, const std::string& text) {
    // Each call overwrites the same file. The stream is a temporary, so the text is flushed and
    // closed before the path reaches Load.
    const std::filesystem::path file = dir / "templates.json";
    std::ofstream(file) << text;
    return file;
}

TEST(UITemplatesConfigTest, ReadsSlotsAndLeavesTheRestEmpty) {
    const TempDirectory temp;
    const auto& dir = temp.Path();
    const UITemplatesConfig config =
        UITemplatesConfig::Load(Write(dir, R"({"root":"uiRoot","levelUI":"levelUI","rateUs":"rate"})"));
    EXPECT_EQ(config.Root(), "uiRoot");
    EXPECT_EQ(config.LevelUI(), "levelUI");
    EXPECT_EQ(config.RateUsUI(), "rate");
    EXPECT_EQ(config.StageBar(), "");
}

TEST(UITemplatesConfigTest, RefusesBadFilesNamingTheMember) {
    const TempDirectory temp;
    const auto& dir = temp.Path();
    struct Case {
        std::string text;
        std::string member;
    };
    // The first two fail on one key and must name it: levelUi differs from the slot only in case,
    // and stageBar holds a number. The others fail as whole documents.
    for (const Case& c : {Case{R"({"levelUi":"x"})", "levelUi"}, Case{R"({"stageBar":3})", "stageBar"},
                          Case{R"([1])", ""}, Case{"{", ""}}) {
        try {
            UITemplatesConfig::Load(Write(dir, c.text));
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const UILoadError& error) {
            EXPECT_EQ(error.Member(), c.member) << c.text;
            EXPECT_NE(std::string(error.what()).find("templates.json"), std::string::npos);
        }
    }
}

TEST(UITemplatesConfigTest, ShippedConfigNamesTheCorePanels) {
    // Load throws on an unknown key, so a misspelt slot in the shipped file fails here too.
    const UITemplatesConfig config =
        UITemplatesConfig::Load(std::filesystem::path(MERGEWAY_ASSETS_DIR) / "ui" / "templates.json");
    EXPECT_FALSE(config.Root().empty());
    EXPECT_FALSE(config.LevelUI().empty());
    EXPECT_FALSE(config.TutorialUI().empty());
    EXPECT_FALSE(config.StageBar().empty());
}

}  // namespace
}  // namespace GameUI

// Every name the shipped themes, UI configuration and game code give to another asset is defined, by the
// same check the game runs before it starts; and a name that nothing defines is reported with the file
// and member that give it.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/RenderAssets.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/UISystem.h"

#include "game/effects/EffectLibrary.h"
#include "game/game_ui/UIAssets.h"
#include "game/game_ui/panels/IconsConfig.h"
#include "game/installers/AssetReferences.h"
#include "game/locale/Localization.h"
#include "game/sounds/SoundAssets.h"
#include "game/themes/ThemesConfig.h"

namespace fs = std::filesystem;
using Installers::AssetReferences;

namespace {

const fs::path kAssets = MERGEWAY_ASSETS_DIR;

// The shipped assets, loaded as the game loads them.
struct ShippedAssets {
    // The order of these members matters, as each is built from ones declared before it: ui from
    // render, templates from scene, and slots from ui, templates and localization. Moving one up
    // would hand an unbuilt object to its initialiser.
    Engine::Scene scene;
    Engine::RenderAssets render;
    Engine::UI::UISystem ui{render};
    Engine::TemplateRegistry templates{scene};
    Locale::Localization localization = Locale::Localization::LoadDirectory(kAssets / "locales");
    GameUI::UITemplatesConfig slots = GameUI::LoadUIAssets(kAssets, ui, templates, localization);
    Themes::ThemesConfig themes = Themes::ThemesConfig::Load(kAssets / "themes");
    GameUI::Panels::IconsConfig icons = GameUI::Panels::IconsConfig::Load(kAssets / "ui" / "icons.json");
    std::shared_ptr<Engine::ClipLibrary> clips = Sounds::SoundAssets::CreateClips();
    Effects::EffectLibrary effects = Effects::EffectLibrary::LoadFolder(kAssets / "effects");

    // Takes the configurations as arguments, so that a test can pass altered copies. The result
    // only points at them, and they must outlive the check that uses it.
    static AssetReferences::Referrers Referrers(const Themes::ThemesConfig& themes,
                                                const GameUI::Panels::IconsConfig& icons,
                                                const GameUI::UITemplatesConfig& slots) {
        return {&themes, &icons, kAssets / "ui" / "icons.json", &slots, kAssets / "ui" / "templates.json"};
    }
    // Points into this object without owning anything, the clips included, so the result is valid
    // only as long as these assets are.
    AssetReferences::Defined Defined() {
        return {&templates, &ui.Sprites(), &render.Fonts(), clips.get(), &effects};
    }
};

class AssetReferencesTest : public ::testing::Test {
protected:
    // The assets are loaded once for the whole suite. The tests share them, so a test that needs a
    // change must make it on a copy.
    static void SetUpTestSuite() { shipped = new ShippedAssets(); }
    static void TearDownTestSuite() {
        delete shipped;
        shipped = nullptr;
    }

    static inline ShippedAssets* shipped = nullptr;
};

// One line for each missing name, as the message of a failed expectation; an empty list gives an
// empty text.
std::string Describe(const std::vector<AssetReferences::Missing>& missing) {
    std::string text;
    for (const auto& m : missing)
        text += m.file + ": " + m.member + ": " + m.problem + "\n";
    return text;
}

TEST_F(AssetReferencesTest, EveryNameTheShippedAssetsGiveIsDefined) {
    // Find returns the list of missing names, while Check throws on them. Both run on the same
    // input, so that the two cannot disagree about the shipped assets.
    const auto missing = AssetReferences::Find(
        kAssets, shipped->Referrers(shipped->themes, shipped->icons, shipped->slots), shipped->Defined());
    EXPECT_TRUE(missing.empty()) << Describe(missing);
    EXPECT_NO_THROW(AssetReferences::Check(
        kAssets, shipped->Referrers(shipped->themes, shipped->icons, shipped->slots), shipped->Defined()));
}

// One name changed to one that nothing defines: the check names its file and member, and the start is
// refused with the same file and member.
TEST_F(AssetReferencesTest, ANameThatNothingDefinesIsReportedWithItsFileAndMember) {
    using Themes::Theme;
    // One name to break and the report expected for it. Each case sets one of the three functions;
    // an empty one leaves that configuration as shipped.
    struct Case {
        const char* what;
        std::function<void(Theme&)> theme;
        std::function<void(GameUI::Panels::IconsConfig&)> icons;
        std::function<void(GameUI::UITemplatesConfig&)> slots;
        std::string file;  // how the file's path ends
        std::string member;
    };
    // Some cases lean on the shipped Gold theme. The added win sound is reported at index 1
    // because Gold has exactly one already, and the theme effects need at least two entries, the
    // first with a list of sounds. Names kept in an effect's parameters are reported directly
    // under the effect, without the word parameters in the path.
    const std::vector<Case> cases = {
        {"maze icon template",
         [](Theme& t) { t.ui.mazeThemeIcon = "NoIcon"; },
         {},
         {},
         "gold.json",
         "ui.mazeThemeIcon"},
        {"player icon template",
         [](Theme& t) { t.ui.playerMazeIcon = "NoIcon"; },
         {},
         {},
         "gold.json",
         "ui.playerMazeIcon"},
        {"preview template", [](Theme& t) { t.preview = "NoPreview"; }, {}, {}, "gold.json", "preview"},
        {"win particles",
         [](Theme& t) { t.ui.effects.winParticles = "NoParticles"; },
         {},
         {},
         "gold.json",
         "ui.effects.winParticles"},
        {"maze particles",
         [](Theme& t) { t.ui.effects.mazeParticles = "NoParticles"; },
         {},
         {},
         "gold.json",
         "ui.effects.mazeParticles"},
        {"theme effect's particles",
         [](Theme& t) { t.animator.themeEffects[1].parameters["uiParticle"] = "No"; },
         {},
         {},
         "gold.json",
         "animator.themeEffects[1].uiParticle"},
        {"theme effect's sound",
         [](Theme& t) { t.animator.themeEffects[0].parameters["sounds"][0] = "no"; },
         {},
         {},
         "gold.json",
         "animator.themeEffects[0].sounds[0]"},
        {"button sprite",
         [](Theme& t) { t.ui.restartIcon = "no_sprite"; },
         {},
         {},
         "gold.json",
         "ui.restartIcon"},
        {"UI font", [](Theme& t) { t.ui.uiFont = "NoFont"; }, {}, {}, "gold.json", "ui.uiFont"},
        {"win sound",
         [](Theme& t) { t.sounds.winSounds.push_back("no_clip"); },
         {},
         {},
         "gold.json",
         "sounds.winSounds[1]"},
        {"music", [](Theme& t) { t.sounds.music = "no_music"; }, {}, {}, "gold.json", "sounds.music"},
        {"merge effect",
         [](Theme& t) { t.effects.mergeEffect = "NoEffect"; },
         {},
         {},
         "gold.json",
         "effects.mergeEffect"},
        {"win effect's effect",
         [](Theme& t) { t.animator.winEffect.parameters["effectName"] = "NoEffect"; },
         {},
         {},
         "gold.json",
         "animator.winEffect.effectName"},
        {"move trail",
         [](Theme& t) { t.effects.moveTrail = "NoTrail"; },
         {},
         {},
         "gold.json",
         "effects.moveTrail"},
        {"second merge boss icon",
         {},
         [](GameUI::Panels::IconsConfig& i) { i.mergeBossIcons[1] = "NoIcon"; },
         {},
         "ui/icons.json",
         "mergeBossIcons[1]"},
        {"obstacle icon",
         {},
         [](GameUI::Panels::IconsConfig& i) { i.bonusIcons.lockIcon = "NoIcon"; },
         {},
         "ui/icons.json",
         "bonusIcons.lockIcon"},
        {"panel slot",
         {},
         {},
         [](GameUI::UITemplatesConfig& s) { s.gameSettingsUI = "noWindow"; },
         "ui/templates.json",
         "gameSettingsUI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Altered copies for this case only, so that a broken name cannot leak into the next case
        // or another test.
        Themes::ThemesConfig themes = shipped->themes;
        GameUI::Panels::IconsConfig icons = shipped->icons;
        GameUI::UITemplatesConfig slots = shipped->slots;
        if (c.theme) {
            // The list holds its themes by shared pointer, so copying the configuration does not
            // copy them. The theme is cloned before it is altered, or the change would reach the
            // shared assets.
            auto gold = std::make_shared<Theme>(*themes.Find("Gold"));
            c.theme(*gold);
            // Gold becomes the only theme in the list, in its altered form, so the untouched one
            // is not checked beside it.
            themes.themes = {gold};
        }
        if (c.icons)
            c.icons(icons);
        if (c.slots)
            c.slots(slots);

        const auto missing =
            AssetReferences::Find(kAssets, shipped->Referrers(themes, icons, slots), shipped->Defined());
        // Exactly one report: the broken name must be found and nothing else blamed with it. The
        // assertion also guards missing[0] below.
        ASSERT_EQ(missing.size(), 1u) << Describe(missing);
        // Only the end is compared, as the path starts with the assets folder, which depends on
        // the build.
        EXPECT_TRUE(missing[0].file.ends_with(c.file)) << missing[0].file;
        EXPECT_EQ(missing[0].member, c.member);
        try {
            AssetReferences::Check(kAssets, shipped->Referrers(themes, icons, slots), shipped->Defined());
            ADD_FAILURE() << "accepted";
        } catch (const Installers::AssetReferenceError& error) {
            // The refusal must name the same file as Find did, and its text must contain the
            // member as well, since the text is what a log would show.
            EXPECT_EQ(error.File(), missing[0].file);
            EXPECT_EQ(error.Member(), c.member);
            EXPECT_NE(std::string(error.what()).find(c.member), std::string::npos) << error.what();
        }
    }
}

TEST_F(AssetReferencesTest, EveryMissingNameIsInTheRefusal) {
    GameUI::Panels::IconsConfig icons = shipped->icons;
    // The first and third icons are broken and the second is left valid, so the report has to go
    // on past a good name to reach the last one.
    icons.paintBossIcons[0] = "NoFirst";
    icons.paintBossIcons[2] = "NoThird";
    try {
        AssetReferences::Check(kAssets, shipped->Referrers(shipped->themes, icons, shipped->slots),
                               shipped->Defined());
        ADD_FAILURE() << "accepted";
    } catch (const Installers::AssetReferenceError& error) {
        // The error has room for a single member, which is the first missing one. The others
        // appear only in its text.
        EXPECT_EQ(error.Member(), "paintBossIcons[0]");
        const std::string text = error.what();
        EXPECT_NE(text.find("\"NoFirst\""), std::string::npos) << text;
        // Two names are missing and the first is described in full, so the count given is 2 - 1 =
        // 1.
        EXPECT_NE(text.find("and 1 more"), std::string::npos) << text;
        // The remaining name gets its own member and problem in the text, so one failed start is
        // enough to learn of both.
        EXPECT_NE(text.find("paintBossIcons[2]: no UI template named \"NoThird\""), std::string::npos)
            << text;
    }
}

}  // namespace

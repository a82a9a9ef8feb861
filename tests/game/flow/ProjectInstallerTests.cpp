/*
 * Applies a second remote config to an installer that already has one and checks what survives.
 * The switches are replaced as a set, while a theme chosen in between stays. The test keeps one
 * reference to the settings throughout, so the change has to happen in that same object.
 */
#include <gtest/gtest.h>

#include "game/installers/ProjectInstaller.h"
#include "game/services/RemoteConfigFile.h"

namespace Installers {
namespace {

const std::filesystem::path kAssets = MERGEWAY_ASSETS_DIR;

TEST(ProjectInstaller, SettingsFetchedLaterReplaceTheFilesSwitchesButNotTheTheme) {
    const Themes::ThemesConfig themes = Themes::ThemesConfig::Load(kAssets / "themes");
    Services::BrevokGameConfig file;
    file.settings = R"({"showPopUp":true,"allowThemeSkip":true,"requireInternetConnection":true})";
    ProjectInstaller installer(kAssets, themes, Services::RemoteConfigFile(file));
    Services::Settings& settings = installer.Settings();
    ASSERT_TRUE(settings.requireInternetConnection);
    // Chosen before the new config arrives, as a player might do while it is being fetched.
    settings.SetTheme(themes.themes.back());

    Services::BrevokGameConfig fetched;
    // Leaves out switches that the first text turned on. They must go back to false rather than
    // keep their old value.
    fetched.settings = R"({"allowSkip":true,"gameMode":1})";
    installer.ReapplySettings(Services::RemoteConfigFile(fetched));
    EXPECT_TRUE(settings.allowSkip);
    EXPECT_FALSE(settings.requireInternetConnection);
    EXPECT_FALSE(settings.showPopUp);
    EXPECT_EQ(settings.NumbersDisplayType(), Services::NumbersDisplayType::Like2048);
    EXPECT_EQ(settings.Theme(), themes.themes.back());

    // No settings text: the authored defaults.
    installer.ReapplySettings(Services::RemoteConfigFile(Services::BrevokGameConfig{}));
    // An absent text is not the same as an absent switch: here the values come from Defaults.
    EXPECT_EQ(settings.requireInternetConnection, settings.Defaults().requireInternetConnection);
    EXPECT_EQ(settings.allowSkip, settings.Defaults().allowSkip);
}

}  // namespace
}  // namespace Installers

#pragma once
// Every theme the game ships and the one it starts with, loaded from the themes folder's themes.json.
// Bonus content looks its theme up by name and falls back to the default theme. The default theme is
// the light main theme; "darkTheme" (optional) names the main theme of the dark preference.

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "game/themes/Theme.h"

namespace Themes {

struct ThemesConfig {
    std::shared_ptr<Theme> defaultTheme;
    std::vector<std::shared_ptr<Theme>> themes;
    // Null when themes.json names none: the dark preference keeps the light theme.
    std::shared_ptr<Theme> darkTheme = nullptr;

    // Loads directory/themes.json and the theme files it lists; throws ThemeLoadError.
    static ThemesConfig Load(const std::filesystem::path& directory);

    // The listed theme with this name, or null.
    std::shared_ptr<Theme> Find(std::string_view name) const;
};

}  // namespace Themes

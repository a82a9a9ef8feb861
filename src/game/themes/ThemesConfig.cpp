/*
 * Hands loading to ThemeLoader and finds a theme by exact name with a linear scan, so the first of
 * two equal names wins.
 */
#include "game/themes/ThemesConfig.h"

#include "game/themes/ThemeLoader.h"

namespace Themes {

ThemesConfig ThemesConfig::Load(const std::filesystem::path& directory) {
    return ThemeLoader::LoadConfig(directory);
}

std::shared_ptr<Theme> ThemesConfig::Find(std::string_view name) const {
    for (const std::shared_ptr<Theme>& theme : themes)
        if (theme->Name() == name)
            return theme;
    return nullptr;
}

}  // namespace Themes

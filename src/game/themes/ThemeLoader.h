#pragma once
// Reads theme files and the themes folder's themes.json. Every problem is a ThemeLoadError that names
// the file and the member at fault. Members the board cannot do without are required; sound lists,
// music, the mixer group, the trail and the UI particle templates may be left out (they play nothing).
//
// A theme file is one JSON object:
//   name, maxValueOverride (optional, -1 or a positive value), blockMeshes, wallMeshes, platformMesh,
//   blockMaterials (a non-empty list, each with a "color"), platformMaterial, floorMaterial,
//   paintableFloorMaterial, obstacleMaterial (optional, with a "color"), isPlatformMaterialTiled,
//   tileAdditionalFloorTexture (optional, false),
//   blockFont, blockSprites (optional), blockFontColor, ui, preview (optional), sounds, animator, effects.
// Colours are "#RRGGBB" or "#RRGGBBAA". A material is
//   {"shader": name, "color": colour, "texture": path, "textureScale": [x, y], "textureOffset": [x, y],
//    "colors": {property: colour}, "floats": {property: number}, "vectors": {property: [x, y, z, w]},
//    "textures": {property: {"texture": path, "scale": [x, y], "offset": [x, y]}}}
// with only "shader" required. themes.json is {"defaultTheme": name, "themes": [file, ...]}, the files
// relative to its folder. A loaded theme has had its materials reset.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/themes/Theme.h"
#include "game/themes/ThemesConfig.h"

namespace Themes {

class ThemeLoader {
public:
    static constexpr std::string_view ConfigFileName = "themes.json";

    static std::shared_ptr<Theme> LoadFile(const std::filesystem::path& file);
    // source names the text in errors (usually its file).
    static std::shared_ptr<Theme> FromJson(const nlohmann::json& json, const std::string& source);
    static ThemesConfig LoadConfig(const std::filesystem::path& directory);
};

}  // namespace Themes

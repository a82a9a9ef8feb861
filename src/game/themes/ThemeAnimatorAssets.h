#pragma once
// The animation assets a theme brings, as authored: what runs when the theme is switched in or out,
// around each stage, when a stage is won, and the continuous theme effects. Each asset names its kind
// and keeps its authored parameters; the theme animator builds its animations from this record.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Themes {

struct ThemeAnimatorAssets {
    struct Asset {
        std::string type;                                      // the animation kind, e.g. "DefaultWinEffect"
        nlohmann::json parameters = nlohmann::json::object();  // every other authored member
    };

    std::optional<Asset> themeChangeAnimation;
    std::optional<Asset> levelChangeAnimation;
    Asset winEffect;  // required: a stage cannot finish without it
    std::vector<Asset> themeEffects;
};

}  // namespace Themes

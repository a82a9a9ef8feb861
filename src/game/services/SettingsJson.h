#pragma once
// The JSON form of the game settings' switches: the remote settings text and the authored defaults.
// Members absent from a text read as 0 or false, so a remote text replaces every switch, not only the
// members it names.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Services {

struct SettingsJson {
    int32_t gameMode = 0;  // the NumbersDisplayType: 0 Default, 1 Like2048
    bool allowSkip = false;
    bool requireInternetConnection = false;
    bool allowBonusThemes = false;
    bool showPopUp = false;
    bool allowThemeSkip = false;
    bool showParticlesOnMaze = false;
    bool watchRewardedForBonusTheme = false;
    bool newMapOnBonusTheme = false;

    static constexpr std::array<std::string_view, 9> MemberNames = {
        "gameMode",           "allowSkip",      "requireInternetConnection", "allowBonusThemes",
        "showPopUp",          "allowThemeSkip", "showParticlesOnMaze",       "watchRewardedForBonusTheme",
        "newMapOnBonusTheme",
    };

    // Reads a JSON object; absent members read as 0 or false. Throws std::invalid_argument naming the
    // member when the value is not an object, a member has the wrong type, or gameMode is neither 0 nor 1.
    static SettingsJson FromJson(const nlohmann::json& json);
    // Parses a text; nullopt (with the reason in error, when given) for text that is not JSON or that
    // FromJson refuses.
    static std::optional<SettingsJson> FromText(std::string_view text, std::string* error = nullptr);

    nlohmann::json ToJson() const;

    bool operator==(const SettingsJson&) const = default;
};

}  // namespace Services

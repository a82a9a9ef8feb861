#pragma once
// The remote levels-configuration text. The two group lists arrive as nested JSON texts; the start-up
// resolves them into DefaultLevels and SpecialLevels (AllContentConfig::JsonToLevelGroup) before
// LevelsConfig::Parse applies the record. Absent members read as 0, false or empty.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Vector2Int.h"

#include "game/configs/LevelGroup.h"

namespace Configs {

struct LevelsConfigJson {
    std::string defaultLevels;
    std::string specialLevels;
    Engine::Vector2Int specialLevelIn;
    int32_t easySwipesTillReward = 0;
    int32_t mediumSwipesTillReward = 0;
    int32_t hardSwipesTillReward = 0;
    int32_t satisfySwipesTillReward = 0;
    float horizontal = 0;
    float vertical = 0;

    // Not read from the text: filled from defaultLevels and specialLevels.
    std::optional<std::vector<LevelGroup>> DefaultLevels;
    std::optional<std::vector<LevelGroup>> SpecialLevels;

    static LevelsConfigJson FromJson(const nlohmann::json& json);
    // Throws ConfigFormatError when the text is not JSON or a member has the wrong type.
    static LevelsConfigJson FromText(std::string_view text);
};

}  // namespace Configs

#pragma once
// What the maze and the boss panels show for special levels and bosses, as names of UI templates:
// the icon of each obstacle level, the rank icons of each boss kind (one per encounter, the last one
// repeating), the bosses' level logos, colours and descriptions. Read from assets/ui/icons.json.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Color.h"

#include "game/core/board/EntityTypes.h"
#include "game/core/map/LevelType.h"

namespace GameUI::Panels {

struct IconsConfig {
    struct BonusIcons {
        std::string magnetIcon;
        std::string movingWallIcon;
        std::string lockIcon;
        std::string mathGateIcon;
        std::string superIcon;

        // The icon template of an obstacle level; empty for any other kind.
        const std::string& GetSprite(CoreMechanic::Map::LevelType levelType) const;
    };
    // Ids of the locale tables' texts.
    struct LevelDescription {
        std::string bossMergeTarget;
        std::string bossPaint;
    };

    BonusIcons bonusIcons;
    LevelDescription descriptions;
    std::vector<std::string> paintBossIcons;
    std::vector<std::string> mergeBossIcons;
    std::string paintBossLevelLogo;
    std::string mergeBossLevelLogo;
    Engine::Color paintColor = Engine::Color::White();
    Engine::Color mergeColor = Engine::Color::White();

    const std::string& operator[](CoreMechanic::Map::LevelType levelType) const {
        return bonusIcons.GetSprite(levelType);
    }
    // The rank icon of the i-th encounter (clamped to the list); std::out_of_range naming "type" for a
    // kind other than the merge-target and paint bosses, or a kind without icons.
    const std::string& operator()(CoreMechanic::Entities::EntityTypes type, int i) const;
    // White for other kinds.
    Engine::Color GetBossColor(CoreMechanic::Entities::EntityTypes type) const;
    // Empty for other kinds.
    const std::string& GetBossLevelLogo(CoreMechanic::Entities::EntityTypes type) const;
    const std::string& GetLevelDescription(CoreMechanic::Map::LevelType levelType) const;

    // Throws GameUI::UILoadError naming the file and member for a malformed file or an unknown member.
    static IconsConfig Load(const std::filesystem::path& file);
};

}  // namespace GameUI::Panels

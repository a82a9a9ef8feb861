/*
 * Builds the levels, themes and packs that the configuration tests feed to a catalogue, each made
 * as a fresh shared object known by its hash code or name. A pack made here carries one level of
 * its own, made by the same level builder.
 */
#pragma once
// A small catalogue for configuration tests: levels and packs identified by hash code.

#include <memory>
#include <string>
#include <vector>

#include "game/configs/AllContentConfig.h"
#include "game/configs/Rewarded.h"
#include "game/core/map/Level.h"
#include "game/themes/Theme.h"

namespace ConfigTestContent {

inline std::shared_ptr<CoreMechanic::Map::Level> MakeLevel(int32_t hashCode, bool useInRandom = false) {
    auto level = std::make_shared<CoreMechanic::Map::Level>(std::vector<CoreMechanic::Map::LevelGrid>{},
                                                            CoreMechanic::Map::Difficulty::Easy, hashCode,
                                                            CoreMechanic::Map::LevelType::Default);
    level->SetName("Level" + std::to_string(hashCode));
    level->SetUseInRandom(useInRandom);
    return level;
}

inline std::shared_ptr<Themes::Theme> MakeTheme(const std::string& name) {
    auto theme = std::make_shared<Themes::Theme>();
    theme->name = name;
    return theme;
}

// The pack's level takes ten times the pack's hash code, so pack 11 holds level 110; the product
// must fit in int32_t.
inline std::shared_ptr<Configs::Rewarded> MakePack(int32_t hashCode, std::shared_ptr<Themes::Theme> theme) {
    return std::make_shared<Configs::Rewarded>(std::move(theme),
                                               std::vector<std::shared_ptr<CoreMechanic::Map::Level>>{MakeLevel(hashCode * 10)},
                                               hashCode, false);
}

}  // namespace ConfigTestContent

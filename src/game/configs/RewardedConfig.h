#pragma once
// The bonus packs in the order they are offered. The remote pack list may replace them and choose the
// theme each pack is played in.

#include <memory>
#include <vector>

#include "game/configs/Rewarded.h"
#include "game/configs/RewardedConfigJson.h"
#include "game/themes/ThemesConfig.h"

namespace Configs {

class AllContentConfig;

class RewardedConfig {
public:
    RewardedConfig() = default;
    explicit RewardedConfig(std::vector<std::shared_ptr<Rewarded>> rewards);

    const std::vector<std::shared_ptr<Rewarded>>& Rewards() const { return _rewards; }

    // Resolves the pack list in json.Json against the catalogue: unknown hashes are skipped, a theme
    // name that matches no theme exactly gives the default theme, and each pack found takes its theme
    // (the shared pack is written; a pack listed twice stands twice, in the theme of its last entry).
    // The result replaces the packs unless it is empty. A blank text or empty list changes nothing.
    // Throws ConfigFormatError, before changing anything, when json.Json is not a pack list.
    void Parse(const RewardedConfigJson& json, const Themes::ThemesConfig& themesConfig,
               const AllContentConfig& allContentConfig);

private:
    std::vector<std::shared_ptr<Rewarded>> _rewards;
};

}  // namespace Configs

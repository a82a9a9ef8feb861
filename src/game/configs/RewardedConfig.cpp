/*
 * Rebuilds the offered packs from a nested JSON text, matching hash codes to catalogue packs and
 * names to themes. The new list is gathered locally and replaces the old one at the end, but
 * themes are written into the shared packs along the way.
 */
#include "game/configs/RewardedConfig.h"

#include <utility>

#include "game/configs/AllContentConfig.h"
#include "game/configs/ConfigJsonReader.h"
#include "game/configs/RewardedJson.h"
#include "game/configs/SerializableList.h"

namespace Configs {

RewardedConfig::RewardedConfig(std::vector<std::shared_ptr<Rewarded>> rewards)
    : _rewards(std::move(rewards)) {}

void RewardedConfig::Parse(const RewardedConfigJson& json, const Themes::ThemesConfig& themesConfig,
                           const AllContentConfig& allContentConfig) {
    if (ConfigJsonReader::IsBlank(json.Json))
        return;
    // The whole text is parsed before the first SetTheme, so a malformed last entry cannot leave
    // earlier packs with new themes.
    SerializableList<RewardedJson> packs = SerializableList<RewardedJson>::FromText(json.Json);
    if (packs.list.empty())
        return;

    std::vector<std::shared_ptr<Rewarded>> rewards;
    for (const RewardedJson& entry : packs.list) {
        std::shared_ptr<Rewarded> pack;
        for (const std::shared_ptr<Rewarded>& candidate : allContentConfig.AllRewards()) {
            if (candidate && candidate->HashCode() == entry.hashCode) {
                pack = candidate;
                break;
            }
        }
        if (!pack)
            continue;
        std::shared_ptr<Themes::Theme> theme = themesConfig.defaultTheme;
        for (const std::shared_ptr<Themes::Theme>& candidate : themesConfig.themes) {
            if (candidate && candidate->Name() == entry.theme) {
                theme = candidate;
                break;
            }
        }
        pack->SetTheme(std::move(theme));
        rewards.push_back(std::move(pack));
    }
    // If hashes 5 and 9 are listed and only 9 is known, one pack is offered; if neither is known,
    // the current packs stay.
    if (!rewards.empty())
        _rewards = std::move(rewards);
}

}  // namespace Configs

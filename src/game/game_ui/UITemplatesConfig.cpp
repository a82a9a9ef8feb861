/*
 * Reads the slot configuration by matching each JSON member against the list from Slots, so reader
 * and structure cannot drift apart. A misspelt member is an error, while an absent one leaves its
 * slot empty.
 */
#include "game/game_ui/UITemplatesConfig.h"

#include <array>
#include <utility>

#include "game/game_ui/UILoadError.h"

namespace GameUI {

UITemplatesConfig UITemplatesConfig::Load(const std::filesystem::path& file) {
    const nlohmann::json json = Tools::ReadAssetJson<UILoadError>(file);
    if (!json.is_object())
        throw UILoadError(file.string(), "", "must be an object of template names");
    UITemplatesConfig config;
    for (const auto& [name, value] : json.items()) {
        std::string* target = nullptr;
        // The pointers from Slots lead into `config` itself, so writing through `target` fills the
        // result.
        for (const auto& [field, slot] : config.Slots()) {
            if (name == field)
                target = slot;
        }
        if (target == nullptr)
            throw UILoadError(file.string(), name, "is not a UI template slot");
        if (!value.is_string())
            throw UILoadError(file.string(), name, "must be a template name (a string)");
        *target = value.get<std::string>();
    }
    return config;
}

}  // namespace GameUI

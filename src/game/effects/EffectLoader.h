#pragma once
// Reads effect description files (format: assets/effects/README.md). Every problem is an
// EffectLoadError naming the file and the member at fault; members nobody reads are errors too, so a
// misspelt name never goes unnoticed.

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/effects/EffectDescription.h"

namespace Effects {

class EffectLoader {
public:
    // The description's name is the file's name without its extension.
    static EffectDescription LoadFile(const std::filesystem::path& file, EffectDescription::Kind kind);
    // source names the text in errors (usually its file).
    static EffectDescription FromJson(const nlohmann::json& json, std::string name, const std::string& source,
                                      EffectDescription::Kind kind);
};

}  // namespace Effects

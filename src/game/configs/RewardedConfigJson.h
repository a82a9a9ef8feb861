#pragma once
// The remote bonus-pack text: one member "Json" whose string value is itself the JSON text of a
// SerializableList<RewardedJson>.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Configs {

struct RewardedConfigJson {
    std::string Json;

    static RewardedConfigJson FromJson(const nlohmann::json& json);
    // Throws ConfigFormatError when the text is not JSON or "Json" is not a string.
    static RewardedConfigJson FromText(std::string_view text);
};

}  // namespace Configs

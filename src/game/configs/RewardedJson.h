#pragma once
// One bonus pack of the remote pack list: the pack by hash code and the name of the theme to play it in.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Configs {

struct RewardedJson {
    int32_t hashCode = 0;
    std::string theme;

    static RewardedJson FromJson(const nlohmann::json& json, const std::string& path = "");
    nlohmann::json ToJson() const;
};

}  // namespace Configs

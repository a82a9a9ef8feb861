#pragma once
// One level group of a remote level-group list: whether its levels may be shuffled, and its levels in
// order by hash code (0 marks a bonus-level slot).

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Configs {

struct LevelGroupJson {
    bool useInRandom = false;
    std::vector<int32_t> hashCodes;

    static LevelGroupJson FromJson(const nlohmann::json& json, const std::string& path = "");
    nlohmann::json ToJson() const;
};

}  // namespace Configs

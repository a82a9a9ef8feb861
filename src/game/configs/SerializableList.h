#pragma once
// A JSON array wrapped in an object, {"list": [...]}, as level groups, bonus packs and the saved lists
// of completed hash codes are stored. Elements are 32-bit integers or records with FromJson/ToJson.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/configs/ConfigFormatError.h"
#include "game/configs/ConfigJsonReader.h"

namespace Configs {

template <typename T>
struct SerializableList {
    std::vector<T> list;

    // An absent or null "list" reads as empty; throws ConfigFormatError for anything malformed.
    static SerializableList FromJson(const nlohmann::json& json, const std::string& path = "") {
        SerializableList result;
        if (json.is_null())
            return result;
        ConfigJsonReader::ExpectObject(json, path);
        const nlohmann::json* array = ConfigJsonReader::Find(json, "list");
        if (array == nullptr)
            return result;
        const std::string listPath = ConfigJsonReader::Member(path, "list");
        if (!array->is_array())
            throw ConfigFormatError(listPath, "expected an array");
        for (size_t i = 0; i < array->size(); ++i) {
            const std::string elementPath = ConfigJsonReader::Element(listPath, i);
            if constexpr (std::is_same_v<T, int32_t>)
                result.list.push_back(ConfigJsonReader::ToInt32((*array)[i], elementPath));
            else
                result.list.push_back(T::FromJson((*array)[i], elementPath));
        }
        return result;
    }

    static SerializableList FromText(std::string_view text) {
        return FromJson(ConfigJsonReader::Parse(text));
    }

    nlohmann::json ToJson() const {
        nlohmann::json array = nlohmann::json::array();
        for (const T& element : list) {
            if constexpr (std::is_same_v<T, int32_t>)
                array.push_back(element);
            else
                array.push_back(element.ToJson());
        }
        return nlohmann::json{{"list", std::move(array)}};
    }

    std::string ToText() const { return ToJson().dump(); }
};

}  // namespace Configs

/*
 * Converts the settings record to and from JSON. The kFlags table pairs the JSON name of a boolean
 * with its field, and FromJson and ToJson both walk it, so a row added there is read and written
 * alike; gameMode is handled separately on both sides. FromText adds the parsing step and turns
 * the refusals into an empty result with a message.
 */
#include "game/services/SettingsJson.h"

#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace Services {

namespace {

using nlohmann::json;

// The boolean members with where they live in the record, in member order after gameMode.
constexpr std::pair<std::string_view, bool SettingsJson::*> kFlags[] = {
    {"allowSkip", &SettingsJson::allowSkip},
    {"requireInternetConnection", &SettingsJson::requireInternetConnection},
    {"allowBonusThemes", &SettingsJson::allowBonusThemes},
    {"showPopUp", &SettingsJson::showPopUp},
    {"allowThemeSkip", &SettingsJson::allowThemeSkip},
    {"showParticlesOnMaze", &SettingsJson::showParticlesOnMaze},
    {"watchRewardedForBonusTheme", &SettingsJson::watchRewardedForBonusTheme},
    {"newMapOnBonusTheme", &SettingsJson::newMapOnBonusTheme},
};

[[noreturn]] void Refuse(std::string_view member, std::string_view problem) {
    throw std::invalid_argument("member '" + std::string(member) + "': " + std::string(problem));
}

}  // namespace

// Unknown members are ignored and absent ones keep the record's initial values. A null member is
// not treated as absent: it is neither an integer nor a boolean, so it is refused.
SettingsJson SettingsJson::FromJson(const json& value) {
    if (!value.is_object())
        throw std::invalid_argument("expected a JSON object");
    SettingsJson record;
    if (auto mode = value.find("gameMode"); mode != value.end()) {
        // Only the two display types exist; anything else would leave labels in an undefined mode.
        if (!mode->is_number_integer() || (mode->get<int64_t>() != 0 && mode->get<int64_t>() != 1))
            Refuse("gameMode", "expected 0 (Default) or 1 (Like2048)");
        // The check above compares in 64 bits before this narrowing: 4294967296 would turn into 0
        // as an int32_t, but is refused there.
        record.gameMode = mode->get<int32_t>();
    }
    for (const auto& [name, field] : kFlags) {
        auto member = value.find(std::string(name));
        if (member == value.end())
            continue;
        if (!member->is_boolean())
            Refuse(name, "expected true or false");
        // field is a pointer to member, so this writes the boolean that the current table row
        // names.
        record.*field = member->get<bool>();
    }
    return record;
}

// error may be null. It is written only on failure, so after a success it still holds whatever the
// caller had in it.
std::optional<SettingsJson> SettingsJson::FromText(std::string_view text, std::string* error) {
    try {
        return FromJson(Engine::ParseJson(text));
    } catch (const Engine::InputError& failure) {
        if (error != nullptr)
            *error = failure.what();
    } catch (const std::invalid_argument& failure) {
        if (error != nullptr)
            *error = failure.what();
    }
    return std::nullopt;
}

// gameMode is written unchecked; FromJson accepts the result again only while it is 0 or 1.
json SettingsJson::ToJson() const {
    json value = json::object();
    value["gameMode"] = gameMode;
    for (const auto& [name, field] : kFlags)
        value[std::string(name)] = this->*field;
    return value;
}

}  // namespace Services

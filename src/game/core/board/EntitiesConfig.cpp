/*
 * Lays the members named in a JSON object over the built-in defaults. Each reader leaves its
 * target alone when the member is absent, and checks the value before assigning it. Problems
 * surface as std::invalid_argument, to which Load adds the file's path. Members that no reader
 * asks for are ignored.
 */
#include "game/core/board/EntitiesConfig.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace CoreMechanic::Entities {

namespace {

// An explicit null counts as present, so it is refused and does not select the default.
void ReadTemplate(const nlohmann::json& json, const char* member, std::string& target) {
    auto it = json.find(member);
    if (it == json.end())
        return;
    // The type test has to come first: get_ref on anything but a string throws the JSON library's
    // own type error, which Load does not catch.
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
        throw std::invalid_argument(std::string("\"") + member + "\" must be a non-empty template name");
    target = it->get<std::string>();
}

// Zero is accepted, which lets a board run without waiting; -0.1 is refused.
void ReadSeconds(const nlohmann::json& json, const char* member, float& target) {
    auto it = json.find(member);
    if (it == json.end())
        return;
    if (!it->is_number())
        throw std::invalid_argument(std::string("\"") + member + "\" must be a number of seconds");
    const double seconds = it->get<double>();
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument(std::string("\"") + member + "\" must be zero or more seconds");
    target = static_cast<float>(seconds);
}

// The name must be one that TryParse knows; an unknown one is an error and never falls back to the
// default easing.
void ReadEase(const nlohmann::json& json, const char* member, Engine::Ease& target) {
    auto it = json.find(member);
    if (it == json.end())
        return;
    if (!it->is_string())
        throw std::invalid_argument(std::string("\"") + member + "\" must be an easing name");
    std::optional<Engine::Ease> ease = Engine::Easing::TryParse(it->get_ref<const std::string&>());
    if (!ease)
        throw std::invalid_argument(std::string("\"") + member + "\": no easing is named \"" +
                                    it->get<std::string>() + "\"");
    target = *ease;
}

}  // namespace

// Fills a local object, so a caller gets a complete configuration or an exception, never a
// half-read one. When several members are wrong, the first in the order below is the one reported.
EntitiesConfig EntitiesConfig::FromJson(const nlohmann::json& json) {
    if (!json.is_object())
        throw std::invalid_argument("the entity configuration must be a JSON object");
    EntitiesConfig config;
    ReadTemplate(json, "blockTemplate", config._blockTemplate);
    ReadTemplate(json, "wallTemplate", config._wallTemplate);
    ReadTemplate(json, "magnetTemplate", config._magnetTemplate);
    ReadTemplate(json, "movingWallTemplate", config._movingWallTemplate);
    ReadTemplate(json, "lockTemplate", config._lockTemplate);
    ReadTemplate(json, "keyTemplate", config._keyTemplate);
    ReadTemplate(json, "mathGateTemplate", config._mathGateTemplate);
    ReadTemplate(json, "bossMergeTargetTemplate", config._bossMergeTargetTemplate);
    ReadTemplate(json, "bossPaintTemplate", config._bossPaintTemplate);
    ReadTemplate(json, "bossStickyTemplate", config._bossStickyTemplate);
    ReadTemplate(json, "bossSleepyTemplate", config._bossSleepyTemplate);
    ReadSeconds(json, "timePerCell", config._timePerCell);
    ReadSeconds(json, "maxMoveTime", config._maxMoveTime);
    ReadSeconds(json, "hideDuration", config._hideDuration);
    ReadEase(json, "hideEase", config._hideEase);
    ReadSeconds(json, "showDuration", config._showDuration);
    ReadEase(json, "showEase", config._showEase);
    return config;
}

// Reading and checking fail with different exception types; both are turned into one, so callers
// need a single catch.
EntitiesConfig EntitiesConfig::Load(const std::filesystem::path& path) {
    nlohmann::json json;
    try {
        json = Engine::ReadJsonFile(path);
    } catch (const Engine::InputError& error) {
        throw std::invalid_argument(path.string() + ": " + error.what());
    }
    try {
        return FromJson(json);
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument(path.string() + ": " + error.what());
    }
}

// The folder is a macro, fixed when the program is built.
std::filesystem::path EntitiesConfig::DefaultPath() {
    return std::filesystem::path(MERGEWAY_ASSETS_DIR) / "entities.json";
}

}  // namespace CoreMechanic::Entities

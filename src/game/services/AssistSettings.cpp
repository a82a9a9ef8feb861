/*
 * Reads the undo and hint settings out of the settings file's JSON, starting from the defaults and
 * replacing only the members that are present. Load adds the file name to whatever error reading
 * or checking raises.
 */
#include "game/services/AssistSettings.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace Services {

namespace {

// Gives null for an absent or null section, which leaves its defaults in place. The pointer refers
// into settingsFile, so it is good only as long as that object is.
const nlohmann::json* Section(const nlohmann::json& settingsFile, const char* name) {
    const auto found = settingsFile.find(name);
    if (found == settingsFile.end() || found->is_null())
        return nullptr;
    if (!found->is_object())
        throw std::invalid_argument(std::string(name) + ": expected an object");
    return &*found;
}

}  // namespace

AssistSettings AssistSettings::FromJson(const nlohmann::json& settingsFile) {
    if (!settingsFile.is_object())
        throw std::invalid_argument("expected an object");
    AssistSettings settings;
    if (const nlohmann::json* undo = Section(settingsFile, "undo")) {
        if (const auto steps = undo->find("maxSteps"); steps != undo->end()) {
            // The range is checked in 64 bits before narrowing: 4294967296 would otherwise become
            // 0, which means unlimited undo. A null or a fraction such as 5.0 is refused too.
            if (!steps->is_number_integer() || steps->get<int64_t>() < 0 ||
                steps->get<int64_t>() > kMaxUndoSteps)
                throw std::invalid_argument("undo.maxSteps: expected a whole number from 0 to " +
                                            std::to_string(kMaxUndoSteps));
            settings.undoMaxSteps = steps->get<int32_t>();
        }
    }
    if (const nlohmann::json* hints = Section(settingsFile, "hints")) {
        if (const auto rewarded = hints->find("rewarded"); rewarded != hints->end()) {
            if (!rewarded->is_boolean())
                throw std::invalid_argument("hints.rewarded: expected true or false");
            settings.rewardedHints = rewarded->get<bool>();
        }
    }
    return settings;
}

AssistSettings AssistSettings::Load(const std::filesystem::path& file) {
    try {
        return FromJson(Engine::ReadJsonFile(file));
    } catch (const std::exception& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

}  // namespace Services

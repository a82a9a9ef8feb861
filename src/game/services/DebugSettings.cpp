/*
 * Reads the developer settings out of parsed JSON in two layers: FromJson checks the types and
 * throws messages that name the member, and Load adds the file's name to whatever failed. The
 * result starts from the struct's defaults, and only a member that is present and not null
 * replaces one.
 */
#include "game/services/DebugSettings.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace Services {

namespace {

std::optional<Engine::UI::SafeAreaInsets> ReadSafeArea(const nlohmann::json& debug) {
    auto safeArea = debug.find("safeArea");
    if (safeArea == debug.end() || safeArea->is_null())
        return std::nullopt;
    if (!safeArea->is_string())
        throw std::invalid_argument("debug.safeArea: expected a text \"L,T,R,B\"");
    const std::string& text = safeArea->get_ref<const std::string&>();
    // Returned before Parse, which would otherwise have to tell an empty text from a malformed
    // one.
    if (text.empty())
        return std::nullopt;
    std::optional<Engine::UI::SafeAreaInsets> insets = Engine::UI::SafeAreaInsets::Parse(text);
    if (!insets)
        throw std::invalid_argument("debug.safeArea: '" + Engine::Excerpt(text) +
                                    "' is not four non-negative whole numbers of pixels \"L,T,R,B\"");
    return insets;
}

}  // namespace

DebugSettings DebugSettings::FromJson(const nlohmann::json& settingsFile) {
    DebugSettings settings;
    if (!settingsFile.is_object())
        throw std::invalid_argument("expected an object");
    auto debug = settingsFile.find("debug");
    if (debug == settingsFile.end() || debug->is_null())
        return settings;
    // Null was let through above as if absent, but a list, text or number here is an error.
    if (!debug->is_object())
        throw std::invalid_argument("debug: expected an object");
    settings.safeArea = ReadSafeArea(*debug);
    auto developerTools = debug->find("developerTools");
    if (developerTools != debug->end() && !developerTools->is_null()) {
        if (!developerTools->is_boolean())
            throw std::invalid_argument("debug.developerTools: expected true or false");
        settings.developerTools = developerTools->get<bool>();
    }
    return settings;
}

DebugSettings DebugSettings::Load(const std::filesystem::path& file) {
    try {
        return FromJson(Engine::ReadJsonFile(file));
    } catch (const std::exception& error) {
        // A failed read and a wrong member both leave as one runtime_error, for example
        // "assets/settings.json: debug: expected an object".
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

}  // namespace Services

/*
 * Holds the live game settings beside the authored defaults they start from. Load checks the
 * authored file strictly and throws at the first fault, while the text overload of Parse logs a
 * bad remote text and leaves the current values alone. Both the defaults and a remote text reach
 * the switches through the record overload of Parse, so its rules apply to each. Only the two
 * setters raise events; Parse, WriteDefaults and Clone write the fields directly.
 */
#include "game/services/Settings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace Services {

namespace {

[[noreturn]] void FailFile(const std::filesystem::path& file, std::string_view member,
                           std::string_view problem) {
    std::string message = file.string() + ": ";
    if (!member.empty())
        message += "member '" + std::string(member) + "': ";
    throw std::runtime_error(message + std::string(problem));
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

// WriteDefaults reads both members, so they have to be initialised before the body runs.
Settings::Settings(std::shared_ptr<Themes::Theme> defaultTheme, SettingsJson defaults)
    : _defaultTheme(std::move(defaultTheme)), _defaults(defaults) {
    WriteDefaults();
}

std::unique_ptr<Settings> Settings::Load(const std::filesystem::path& file,
                                         const Themes::ThemesConfig& themes) {
    nlohmann::json root;
    try {
        root = Engine::ReadJsonFile(file);
    } catch (const Engine::InputError& error) {
        FailFile(file, "", error.what());
    }
    if (!root.is_object())
        FailFile(file, "", "expected an object");

    // Starts as the themes' own default and is replaced only when the file names one.
    std::shared_ptr<Themes::Theme> defaultTheme = themes.defaultTheme;
    // A null "defaultTheme" is present but no string, so it throws and does not fall back to the
    // themes' default.
    if (auto name = root.find("defaultTheme"); name != root.end()) {
        if (!name->is_string())
            FailFile(file, "defaultTheme", "expected a theme name");
        defaultTheme = themes.Find(name->get<std::string>());
        if (defaultTheme == nullptr)
            FailFile(file, "defaultTheme",
                     "no theme is named '" + Engine::Excerpt(name->get<std::string>()) + "'");
    }
    // Reached with null only when the file names no theme and the themes have no default either.
    if (defaultTheme == nullptr)
        FailFile(file, "defaultTheme", "missing, and the themes name no default");

    auto defaults = root.find("defaults");
    if (defaults == root.end())
        FailFile(file, "defaults", "missing");
    if (!defaults->is_object())
        FailFile(file, "defaults", "expected an object");
    // The authored defaults are complete: a member left out here is an authoring slip, not a zero.
    for (std::string_view member : SettingsJson::MemberNames)
        if (!defaults->contains(std::string(member)))
            FailFile(file, "defaults." + std::string(member), "missing");
    SettingsJson record;
    try {
        // FromJson reads absent members as 0 or false, so the completeness check has to come
        // before it.
        record = SettingsJson::FromJson(*defaults);
    } catch (const std::invalid_argument& error) {
        FailFile(file, "", std::string("defaults: ") + error.what());
    }
    return std::make_unique<Settings>(std::move(defaultTheme), record);
}

void Settings::SetTheme(std::shared_ptr<Themes::Theme> theme) {
    _theme = std::move(theme);
    // Passes the stored member, because theme was emptied by the move.
    ThemeChanged.Raise(_theme);
}

void Settings::SetNumbersDisplayType(::Services::NumbersDisplayType type) {
    _numbersDisplayType = type;
    DisplayTypeChanged.Raise(_numbersDisplayType);
}

void Settings::WriteDefaults() {
    _theme = _defaultTheme;
    Parse(_defaults);
}

// Each switch is overwritten, so nothing of an earlier record survives a second call.
void Settings::Parse(const SettingsJson& json) {
    // The cast checks nothing. Records read by FromJson hold 0 or 1; one filled in by hand has to
    // keep to that itself.
    _numbersDisplayType = static_cast<::Services::NumbersDisplayType>(json.gameMode);
    allowSkip = json.allowSkip;
    requireInternetConnection = json.requireInternetConnection;
    allowBonusThemes = json.allowBonusThemes;
    showPopUp = json.showPopUp;
    // With showPopUp false and allowThemeSkip true in the record, the result is false. The rule is
    // applied only here: a later direct write to showPopUp does not update allowThemeSkip.
    allowThemeSkip = json.showPopUp && json.allowThemeSkip;
    showParticlesOnMaze = json.showParticlesOnMaze;
    watchRewardedForBonusTheme = json.watchRewardedForBonusTheme;
    newMapOnBonusTheme = json.newMapOnBonusTheme;
}

bool Settings::Parse(std::string_view text) {
    // Blank text is an ordinary case, logged as information; handed to FromText it would be
    // reported as an error, since it is not JSON.
    if (IsBlank(text)) {
        Engine::Log::Info("No remote settings text; the authored settings stay");
        return false;
    }
    std::string error;
    std::optional<SettingsJson> record = SettingsJson::FromText(text, &error);
    if (!record) {
        Engine::Log::Error("Remote settings text ignored: " + error);
        return false;
    }
    Parse(*record);
    return true;
}

// The constructor first fills the copy with the defaults, then each current value is written over
// them. A new switch has to be added here as well, or clones silently carry its default. The Theme
// object itself is shared between the copies, not duplicated.
std::unique_ptr<Settings> Settings::Clone() const {
    auto copy = std::make_unique<Settings>(_defaultTheme, _defaults);
    copy->_theme = _theme;
    copy->_numbersDisplayType = _numbersDisplayType;
    copy->allowSkip = allowSkip;
    copy->requireInternetConnection = requireInternetConnection;
    copy->allowBonusThemes = allowBonusThemes;
    copy->showPopUp = showPopUp;
    copy->allowThemeSkip = allowThemeSkip;
    copy->showParticlesOnMaze = showParticlesOnMaze;
    copy->watchRewardedForBonusTheme = watchRewardedForBonusTheme;
    copy->newMapOnBonusTheme = newMapOnBonusTheme;
    return copy;
}

}  // namespace Services

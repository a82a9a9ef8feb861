#pragma once
// The game-wide switchboard: the current theme, how block numbers are shown, and the feature switches.
// The authored asset holds the defaults; start-up writes them, applies the remote settings text with
// Parse and hands a Clone to every consumer. Theme and display-mode writes notify their listeners.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Event.h"

#include "game/services/NumbersDisplayType.h"
#include "game/services/SettingsJson.h"
#include "game/themes/Theme.h"
#include "game/themes/ThemesConfig.h"

namespace Services {

class Settings {
public:
    // Starts out as its defaults: the default theme and the switches of defaults.
    Settings(std::shared_ptr<Themes::Theme> defaultTheme, SettingsJson defaults);
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Reads the authored asset {"defaultTheme": name, "defaults": {every SettingsJson member}}. Without
    // "defaultTheme" the themes' default is taken. Throws std::runtime_error naming file and member.
    static std::unique_ptr<Settings> Load(const std::filesystem::path& file,
                                          const Themes::ThemesConfig& themes);

    const SettingsJson& Defaults() const { return _defaults; }
    const std::shared_ptr<Themes::Theme>& DefaultTheme() const { return _defaultTheme; }

    const std::shared_ptr<Themes::Theme>& Theme() const { return _theme; }
    // Stores the theme, then raises ThemeChanged, also when it is the current one (callers filter).
    void SetTheme(std::shared_ptr<Themes::Theme> theme);

    ::Services::NumbersDisplayType NumbersDisplayType() const { return _numbersDisplayType; }
    // Stores the display type, then raises DisplayTypeChanged.
    void SetNumbersDisplayType(::Services::NumbersDisplayType type);

    // Theme = default theme, then Parse(Defaults()); raises nothing.
    void WriteDefaults();
    // Copies the display mode and the switches of the record; raises nothing. allowThemeSkip only holds
    // while showPopUp does.
    void Parse(const SettingsJson& json);
    // Applies a remote settings text. An empty text carries no record and changes nothing; a text that
    // is not a valid settings record is reported in the log and changes nothing. True when applied.
    bool Parse(std::string_view text);

    // An independent copy of every value; its notifications have no subscribers.
    std::unique_ptr<Settings> Clone() const;

    // Feature switches (see SettingsJson).
    bool allowSkip = false;
    bool requireInternetConnection = false;
    bool allowBonusThemes = false;
    bool showPopUp = false;
    bool allowThemeSkip = false;
    bool showParticlesOnMaze = false;
    bool watchRewardedForBonusTheme = false;
    bool newMapOnBonusTheme = false;

    // Raised after the value changed, with the new value.
    Engine::Event<std::shared_ptr<Themes::Theme>> ThemeChanged;
    Engine::Event<::Services::NumbersDisplayType> DisplayTypeChanged;

private:
    std::shared_ptr<Themes::Theme> _defaultTheme;
    SettingsJson _defaults;
    std::shared_ptr<Themes::Theme> _theme;
    ::Services::NumbersDisplayType _numbersDisplayType = ::Services::NumbersDisplayType::Default;
};

}  // namespace Services

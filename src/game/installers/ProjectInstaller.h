#pragma once
// The application-wide part of the composition root, alive for the whole run: the game settings. It
// returns the authored settings asset to its defaults, applies the remote settings text and keeps the
// run-time copy that every consumer of the settings receives (never the asset itself).

#include <filesystem>
#include <memory>

#include "game/services/IGameConfigSource.h"
#include "game/services/Settings.h"
#include "game/themes/ThemesConfig.h"

namespace Installers {

class ProjectInstaller {
public:
    // Reads assets/settings.json; throws what Settings::Load throws.
    ProjectInstaller(const std::filesystem::path& assetsDirectory, const Themes::ThemesConfig& themes,
                     const Services::IGameConfigSource& gameConfig);

    // Applies a later remote settings text to the run-time copy (a configuration that arrived over the
    // network): its switches go back to the authored defaults first, as at start-up; the theme stays.
    void ReapplySettings(const Services::IGameConfigSource& gameConfig);

    // The run-time copy.
    Services::Settings& Settings() const { return *_settingsBackup; }

private:
    void MakeSettingsBackup(const Services::IGameConfigSource& gameConfig);

    std::unique_ptr<Services::Settings> _settings;
    std::unique_ptr<Services::Settings> _settingsBackup;
};

}  // namespace Installers

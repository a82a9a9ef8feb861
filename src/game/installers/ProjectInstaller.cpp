/*
 * Settles the loaded settings first and clones them last, so the clone starts with the defaults
 * and any remote values already in it.
 */
#include "game/installers/ProjectInstaller.h"

#include "game/installers/RemoteConfigApplier.h"

namespace Installers {

ProjectInstaller::ProjectInstaller(const std::filesystem::path& assetsDirectory,
                                   const Themes::ThemesConfig& themes,
                                   const Services::IGameConfigSource& gameConfig)
    : _settings(Services::Settings::Load(assetsDirectory / "settings.json", themes)) {
    MakeSettingsBackup(gameConfig);
}

void ProjectInstaller::MakeSettingsBackup(const Services::IGameConfigSource& gameConfig) {
    _settings->WriteDefaults();
    RemoteConfigApplier::ApplySettings(gameConfig.GameConfig(), *_settings);
    _settingsBackup = _settings->Clone();
}

void ProjectInstaller::ReapplySettings(const Services::IGameConfigSource& gameConfig) {
    // Runs before the new text is examined, so a blank or invalid one leaves the copy at its
    // defaults, without the earlier remote values.
    _settingsBackup->Parse(_settingsBackup->Defaults());
    RemoteConfigApplier::ApplySettings(gameConfig.GameConfig(), *_settingsBackup);
}

}  // namespace Installers

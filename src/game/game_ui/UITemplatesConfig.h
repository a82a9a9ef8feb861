#pragma once
// The UI templates the factory builds panels from, by template name (a file under assets/ui/ named
// NAME.json is registered as NAME). An empty name means the game ships no such panel yet; asking the
// factory for it then fails with a clear error. Read from assets/ui/templates.json.

#include <array>
#include <filesystem>
#include <string>
#include <utility>

namespace GameUI {

struct UITemplatesConfig {
    std::string root;
    std::string tutorialUI;
    std::string levelUI;
    std::string bossUI;
    std::string skipButton;
    std::string rewardedPrompt;
    std::string networkPrompt;
    std::string gameSettingsUI;
    std::string debugGameSettingsUI;  // the settings panel with the developer tools on
    std::string rateUs;
    std::string stageBar;
    std::string progressBar;
    std::string bossProgressBar;
    std::string debugWindow;

    const std::string& Root() const { return root; }
    const std::string& TutorialUI() const { return tutorialUI; }
    const std::string& LevelUI() const { return levelUI; }
    const std::string& GameSettingsUI() const { return gameSettingsUI; }
    const std::string& DebugWindowUI() const { return debugWindow; }
    const std::string& SkipButton() const { return skipButton; }
    const std::string& RewardedPrompt() const { return rewardedPrompt; }
    const std::string& RateUsUI() const { return rateUs; }
    const std::string& BossUI() const { return bossUI; }
    const std::string& StageBar() const { return stageBar; }
    const std::string& ProgressBar() const { return progressBar; }
    const std::string& BossProgressBar() const { return bossProgressBar; }
    const std::string& NetworkPrompt() const { return networkPrompt; }

    // Every slot with its member name in the file: the one list the reader and the template check
    // walk, so a new panel slot is added here and nowhere else.
    std::array<std::pair<const char*, std::string*>, 14> Slots();
    std::array<std::pair<const char*, const std::string*>, 14> Slots() const;

    // Reads {"root": name, "levelUI": name, ...}; members left out stay empty. Throws
    // Tools::AssetLoadError naming the file and the member for a malformed file or an unknown member.
    static UITemplatesConfig Load(const std::filesystem::path& file);

private:
    template <typename Self>
    static auto SlotsOf(Self& self) {
        return std::array{
            std::pair{"root", &self.root},
            std::pair{"tutorialUI", &self.tutorialUI},
            std::pair{"levelUI", &self.levelUI},
            std::pair{"bossUI", &self.bossUI},
            std::pair{"skipButton", &self.skipButton},
            std::pair{"rewardedPrompt", &self.rewardedPrompt},
            std::pair{"networkPrompt", &self.networkPrompt},
            std::pair{"gameSettingsUI", &self.gameSettingsUI},
            std::pair{"debugGameSettingsUI", &self.debugGameSettingsUI},
            std::pair{"rateUs", &self.rateUs},
            std::pair{"stageBar", &self.stageBar},
            std::pair{"progressBar", &self.progressBar},
            std::pair{"bossProgressBar", &self.bossProgressBar},
            std::pair{"debugWindow", &self.debugWindow},
        };
    }
};

inline std::array<std::pair<const char*, std::string*>, 14> UITemplatesConfig::Slots() {
    return SlotsOf(*this);
}
inline std::array<std::pair<const char*, const std::string*>, 14> UITemplatesConfig::Slots() const {
    return SlotsOf(*this);
}

}  // namespace GameUI

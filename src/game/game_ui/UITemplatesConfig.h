#pragma once
// The UI templates the factory builds panels from, by template name (a file under assets/ui/ named
// NAME.json is registered as NAME). An empty name means the game ships no such panel yet; asking the
// factory for it then fails with a clear error. Read from assets/ui/templates.json.

#include <filesystem>
#include <string>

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
    std::string debugGameSettingsUI;  // not used by the factory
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

    // Reads {"root": name, "levelUI": name, ...}; members left out stay empty. Throws
    // Tools::AssetLoadError naming the file and the member for a malformed file or an unknown member.
    static UITemplatesConfig Load(const std::filesystem::path& file);
};

}  // namespace GameUI

#pragma once
// The heads-up panels the game shows while the UI system's own panels are not wired in: the level
// caption ("关卡 " and the number of levels played, in the CJK font) as the level panel, and under it
// one dot per stage of a staged level as the stage bar (the stages won so far and the one being played
// filled, the rest faint), drawn in the theme's primary UI colour. Every other panel is absent.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/ScreenRect.h"
#include "engine/render/ScreenText.h"
#include "engine/scene/Scene.h"

#include "game/game_ui/IUIFactory.h"
#include "game/game_ui/PanelContext.h"
#include "game/services/Settings.h"

namespace App {

class CaptionPanels : public GameUI::IUIFactory {
public:
    static constexpr float kTextSize = 72.0f;   // reference pixels (1280 high)
    static constexpr float kTopMargin = 70.0f;  // from the top edge to the text's top
    static constexpr float kDotSize = 18.0f;
    static constexpr float kDotSpacing = 34.0f;

    // The scene and the context's settings must outlive the panels.
    CaptionPanels(Engine::Scene& scene, const GameUI::PanelContext& context);
    ~CaptionPanels() override;

    Engine::UI::Canvas* Canvas() const override { return nullptr; }
    void SpawnRoot() override {}
    std::shared_ptr<GameUI::ITutorialUI> GetTutorial(Engine::Vector2Int) override { return nullptr; }
    std::shared_ptr<GameUI::ILevelUI> GetLevelUI() override;
    std::shared_ptr<GameUI::IGameSettingsUI> GetSettings() override { return nullptr; }
    std::shared_ptr<GameUI::IRateUsUI> GetRateUs() override { return nullptr; }
    std::shared_ptr<GameUI::IProgressBar> GetProgressBar() override { return nullptr; }
    std::shared_ptr<GameUI::IBossProgressBar> GetBossProgressBar() override { return nullptr; }
    std::shared_ptr<GameUI::IStageBar> GetStageBar() override;
    void GetDebugWindow() override {}
    Engine::UI::UIParticles* GetWinParticles(std::string_view) override { return nullptr; }
    std::shared_ptr<GameUI::ISkipButton> GetSkipButton() override { return nullptr; }
    std::shared_ptr<GameUI::IRewardedPrompt> GetRewardedPrompt() override { return nullptr; }
    std::shared_ptr<GameUI::IBossUI> GetBossUI() override { return nullptr; }
    std::shared_ptr<GameUI::INetworkPrompt> GetNetworkPrompt() override { return nullptr; }

    const Engine::ScreenText& Text() const { return *_text; }
    // The number of stage dots and how many are filled.
    int Dots() const { return static_cast<int>(_dots.size()); }
    int FilledDots() const { return _dots.empty() ? 0 : _stage + 1; }

private:
    class LevelPanel;
    class StagePanel;

    void ShowDots(int count, int stage);
    void Recolour();

    Services::Settings* _settings;
    std::function<int()> _levelsPlayed;
    std::shared_ptr<Engine::GameObject> _root;
    std::shared_ptr<Engine::ScreenText> _text;
    std::vector<std::shared_ptr<Engine::ScreenRect>> _dots;
    int _stage = 0;
    Engine::Color _color = Engine::Color::White();
    std::shared_ptr<LevelPanel> _levelPanel;
    Engine::SubscriptionHandle _themeSubscription;
};

}  // namespace App

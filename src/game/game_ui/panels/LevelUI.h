#pragma once
// The always-present level panel: the caption (the locale's "level.caption", "关卡 {level}" in Chinese)
// with the number of levels played, following a change of locale at once; a settings button that opens
// the settings window, a restart button, an undo button and a hint button, styled by the current theme
// (font and colour of the caption, icons and colour of the buttons). The settings and restart buttons
// spin when pressed. The hint's popup line (its text comes from the template) shows for
// kNoHintSeconds; when the board becomes one that can no longer be won the undo and restart buttons
// pulse kPulseBeats times and rest at their size (an animation that never ends would keep an idle
// board drawing every frame).
//
// The settings button opens the window through the UI factory; while it is open a second press is
// ignored. When the game has no settings window yet, the button spins, the press says so in the log
// and nothing opens.

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include "game/game_ui/IGameSettingsUI.h"
#include "game/game_ui/ILevelUI.h"
#include "game/game_ui/PanelContext.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI
namespace Locale {
class Localization;
}
namespace Themes {
class Theme;
}

namespace GameUI::Panels {

class LevelUI : public Engine::Component, public ILevelUI, public IPanelConstruct {
public:
    static constexpr const char* kCaption = "level.caption";
    // One spin step of the settings button and the restart button's spin, seconds.
    static constexpr float kSettingsSpinStep = 0.075f;
    static constexpr int kSettingsSpinSteps = 4;
    static constexpr float kRestartSpin = 1.0f;
    // How long the hint's popup line stays, and one beat of the dead-end pulse (seconds, scale).
    static constexpr float kNoHintSeconds = 3.0f;
    static constexpr float kPulseSeconds = 0.45f;
    static constexpr float kPulseScale = 1.18f;
    // Beats out and back of one dead-end pulse: even, so it ends at the buttons' own size.
    static constexpr int kPulseBeats = 6;

    Engine::Event<>& Closed() override { return _closed; }
    Engine::Event<>& RestartClicked() override { return _restartClicked; }
    void UpdateText() override;
    void HideText() override;
    void SetRestartInteractable(bool value) override;
    Engine::Event<>& UndoClicked() override { return _undoClicked; }
    Engine::Event<>& HintClicked() override { return _hintClicked; }
    void SetUndoInteractable(bool value) override;
    void ShowNoHint() override;
    void SetDeadEnd(bool value) override;
    void Hide() override;

    void Construct(const PanelContext& context) override;
    // The injected construction: keeps the factory, follows the theme.
    void Construct(IUIFactory& uiFactory, Services::Settings& settings, std::function<int()> levelsPlayed,
                   Locale::Localization* localization = nullptr);

    void OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme);

    // Set by the template.
    Engine::UI::Text* levelText = nullptr;
    Engine::UI::Button* settingsButton = nullptr;
    Engine::UI::Button* restartButton = nullptr;
    Engine::UI::Button* undoButton = nullptr;
    Engine::UI::Button* hintButton = nullptr;
    Engine::UI::Text* hintMessage = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnPauseClicked();
    void HidePause();
    void OnRestartClicked();
    // Spins the button's object by `degrees` per step about the screen axis, `steps` times, with the
    // button off while it turns.
    void Spin(Engine::UI::Button& button, float degrees, float stepSeconds, int steps, bool disable);

    Engine::Event<> _closed;
    IUIFactory* _uiFactory = nullptr;
    Services::Settings* _settings = nullptr;
    std::function<int()> _levelsPlayed;
    std::shared_ptr<IGameSettingsUI> _settingsUI;
    void Pulse(Engine::UI::Button* button, Engine::Tween& pulse, bool on);

    Engine::Event<> _restartClicked;
    Engine::Event<> _undoClicked;
    Engine::Event<> _hintClicked;
    // Counts the popup lines shown, so only the latest one's timer hides it.
    int _noHintShown = 0;
    Engine::Tween _undoPulse;
    Engine::Tween _restartPulse;
    Engine::SubscriptionHandle _themeSubscription;
    Engine::SubscriptionHandle _settingsClosed;
    Locale::Localization* _localization = nullptr;
    std::size_t _localeSubscription = 0;
    bool _captionShown = false;
    bool _hidden = false;
};

}  // namespace GameUI::Panels

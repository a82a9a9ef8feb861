#pragma once
// The settings as a window over the board, an alternative to the sliding panel: the game pauses
// (time scale 0) from the moment the window is made until it goes, swipes are ignored meanwhile, and
// it holds sound and vibration buttons that show the switches' states, and a close button. The close
// button or a tap on the background raises Closed (once); the opener then calls Hide(), which resumes
// the game (time scale 1) and removes the window. A window destroyed some other way resumes the game
// too, so it can never be left paused.
//
// SoundClicked and VibrationClicked are raised by the two buttons. Constructed from a panel context,
// the window answers them itself by flipping the sound player's and the haptics' stored switches.
// Where data-protection consent applies, a last row withdraws it (as in the sliding panel); elsewhere
// that row is hidden and the card is `withdrawRowHeight` shorter.

#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include "game/game_input/IInput.h"
#include "game/game_input/InputLock.h"
#include "game/game_ui/IGameSettingsUI.h"
#include "game/game_ui/PanelContext.h"

namespace Engine::UI {
class Button;
class Image;
}  // namespace Engine::UI
namespace Themes {
class Theme;
}

namespace GameUI::Panels {

class GameSettingsWindowUI : public Engine::Component, public IGameSettingsUI, public IPanelConstruct {
public:
    // The shipped template (assets/ui/panels/settingsWindow.json).
    static constexpr const char* kTemplate = "settingsWindow";

    Engine::Event<>& Closed() override { return _closed; }
    void Hide() override;

    void Construct(const PanelContext& context) override;
    // Pauses the game through setTimeScale (may be empty: nothing pauses); the input is locked while
    // the window exists. `settings`, the sound player and the haptics may be null: the window then
    // shows no theme or state and nobody answers its buttons.
    void Construct(std::function<void(float)> setTimeScale, GameInput::IInput* input,
                   Services::Settings* settings, Sounds::ISoundPlayer* soundPlayer,
                   Services::IVibrate* vibrator, Services::IBrevokSdk* sdk = nullptr);

    void OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme);
    bool IsPausing() const { return _pausing; }
    bool HasWithdrawButton() const { return _hasWithdrawButton; }

    Engine::Event<> SoundClicked;
    Engine::Event<> VibrationClicked;

    // Set by the template.
    Engine::UI::Button* closeButton = nullptr;
    Engine::UI::Button* soundButton = nullptr;
    Engine::UI::Button* vibrationButton = nullptr;
    Engine::UI::Button* background = nullptr;
    Engine::UI::Image* card = nullptr;              // optional: takes the theme's surface colour
    Engine::UI::Button* withdrawConsent = nullptr;  // optional
    float withdrawRowHeight = 0;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowSwitches();
    void Resume();
    void RaiseClosed();

    std::function<void(float)> _setTimeScale;
    GameInput::IInput* _input = nullptr;
    std::shared_ptr<GameInput::InputLock> _restriction;
    Services::Settings* _settings = nullptr;
    Sounds::ISoundPlayer* _soundPlayer = nullptr;
    Services::IVibrate* _vibrator = nullptr;
    Services::IBrevokSdk* _sdk = nullptr;
    bool _hasWithdrawButton = false;
    Engine::Event<> _closed;
    Engine::SubscriptionHandle _themeSubscription;
    bool _pausing = false;
    bool _hidden = false;
    bool _closeRaised = false;
};

}  // namespace GameUI::Panels

#pragma once
// The settings panel the level panel's settings button opens: sound and vibration toggles, and where
// data-protection consent applies a button that withdraws it. The buttons roll out of the settings
// button one after another (withdraw, sound, vibration) and can be used once their roll has ended; a
// tap anywhere else raises Closed, and the opener then calls Hide(), which rolls them back in
// (vibration, sound, withdraw) and removes the panel. Closed is raised once: by that tap, or by Hide()
// when the panel goes without one (so the factory never hands out a panel on its way out). The toggles write
// the switches at once: the sound player's and the haptics' stored on/off. Swipes are ignored while the panel
// exists.

#include <memory>

#include "engine/core/Event.h"

#include "game/game_input/IInput.h"
#include "game/game_input/InputLock.h"
#include "game/game_ui/PanelContext.h"
#include "game/game_ui/panels/SettingsSliderBase.h"

namespace Engine::UI {
class Button;
}
namespace Services {
class IBrevokSdk;
class IVibrate;
class Settings;
}  // namespace Services
namespace Sounds {
class ISoundPlayer;
}
namespace Themes {
class Theme;
}

namespace GameUI::Panels {

class CustomToggle;

class SettingsSliderUI : public SettingsSliderBase, public IPanelConstruct {
public:
    Engine::Event<>& Closed() override { return _closed; }
    void Hide() override;

    void Construct(const PanelContext& context) override;
    // `sdk` may be null: consent then does not apply.
    void Construct(Services::Settings& settings, Services::IVibrate& vibrator,
                   Sounds::ISoundPlayer& soundPlayer, GameInput::IInput& input, Services::IBrevokSdk* sdk);

    void OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme);
    bool HasWithdrawButton() const { return _hasWithdrawButton; }

    // Set by the template.
    CustomToggle* soundButton = nullptr;
    CustomToggle* vibrationButton = nullptr;
    Engine::UI::Button* withdrawConsent = nullptr;
    Engine::UI::Button* background = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetControlsInteractable(bool value);
    void ReleaseInput();
    void RaiseClosed();

    Services::IVibrate* _vibrator = nullptr;
    GameInput::IInput* _input = nullptr;
    std::shared_ptr<GameInput::InputLock> _restriction;
    Sounds::ISoundPlayer* _soundPlayer = nullptr;
    Services::Settings* _settings = nullptr;
    Services::IBrevokSdk* _sdk = nullptr;
    bool _hasWithdrawButton = false;
    Engine::Event<> _closed;
    Engine::SubscriptionHandle _themeSubscription;
    bool _hidden = false;
    bool _closeRaised = false;
};

}  // namespace GameUI::Panels

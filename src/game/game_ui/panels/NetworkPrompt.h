#pragma once
// The prompt shown while the game needs a network connection and has none: a dimmer over the board,
// "no internet" with a line of description, and a retry button. Retry disables the button and spins
// the status mark while the game checks again; SetStatus(false) brings the button and the
// no-connection mark back, SetStatus(true) stops the spin. Swipes are ignored from creation until
// Hide(), which fades the dimmer out and removes the prompt; a repeated Hide() does nothing (several
// retry loops may each end with one).

#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include "game/game_input/IInput.h"
#include "game/game_input/InputLock.h"
#include "game/game_ui/INetworkPrompt.h"
#include "game/game_ui/PanelContext.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class Graphic;
class Image;
class Text;
}  // namespace Engine::UI

namespace GameUI::Panels {

class NetworkPrompt : public Engine::Component, public INetworkPrompt, public IPanelConstruct {
public:
    static constexpr float kDimmerIn = 0.2f;
    static constexpr float kPartsIn = 0.2f;
    static constexpr float kRetryIn = 0.15f;
    static constexpr float kDimmerOut = 0.1f;
    // One turn of the status mark, seconds (clockwise on screen).
    static constexpr float kSpinTurn = 1.0f;

    Engine::Event<>& Closed() override { return _closed; }
    Engine::Event<>& RetryClicked() override { return _retryClicked; }
    void SetStatus(bool hasNetworkConnection) override;
    void Hide() override;

    void Construct(const PanelContext& context) override;
    void Construct(GameInput::IInput& input);

    bool IsSpinning() const { return _spin.IsActive(); }
    bool HoldsInputLock() const;

    // Set by the template.
    Engine::UI::Button* retryButton = nullptr;
    Engine::UI::Image* dimmer = nullptr;
    Engine::UI::Text* noInternetText = nullptr;
    Engine::UI::Text* description = nullptr;
    Engine::UI::Image* background = nullptr;
    Engine::GameObject* statusOff = nullptr;
    Engine::GameObject* statusLoading = nullptr;
    Engine::GameObject* statusLoadingMark = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Entrance();
    void OnRetryClicked();
    void StopSpin();
    void ReleaseInput();

    Engine::Event<> _closed;
    Engine::Event<> _retryClicked;
    GameInput::IInput* _input = nullptr;
    std::shared_ptr<GameInput::InputLock> _inputRestriction;
    Engine::Tween _spin;
    bool _hidden = false;
};

}  // namespace GameUI::Panels

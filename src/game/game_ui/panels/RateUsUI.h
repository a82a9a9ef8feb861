#pragma once
// The rate-us popup: one to five stars, a rate button and a close button over a dimmer that takes
// every tap. Rate reports the chosen rating through Rated (0 when no star is chosen) and, for 4 or 5
// stars, opens the app's store page first; closing without rating reports 0 through the same event,
// once. The popup stays until its listener hides it (the listener may do so from its Rated handler);
// a second press of rate after the answer does nothing. Swipes are ignored from creation to Hide().

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include "game/game_input/IInput.h"
#include "game/game_input/InputLock.h"
#include "game/game_ui/IRateUsUI.h"
#include "game/game_ui/PanelContext.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class Graphic;
class Image;
}  // namespace Engine::UI
namespace Services {
class IUrlOpener;
}

namespace GameUI::Panels {

class RateUsUI : public Engine::Component, public IRateUsUI, public IPanelConstruct {
public:
    // The lowest rating that is sent on to the store page.
    static constexpr int kStoreRating = 4;
    static constexpr float kDimmerIn = 0.25f;
    static constexpr float kPartsDelay = 0.25f;
    static constexpr float kPartsIn = 0.2f;
    static constexpr float kStarsDelay = 0.45f;
    static constexpr float kStarIn = 0.1f;
    static constexpr float kCloseDelay = 0.65f;
    static constexpr float kCloseIn = 0.1f;

    Engine::Event<>& Closed() override { return _closed; }
    Engine::Event<int>& Rated() override { return _rated; }
    void Hide() override;

    void Construct(const PanelContext& context) override;
    // `urlOpener` may be null (nothing opens; the rating is still reported).
    void Construct(GameInput::IInput& input, Services::IUrlOpener* urlOpener, std::string storePageLink);

    void StarClicked(int index);
    int Rate() const { return _rate; }

    // Set by the template.
    std::string activatedStar;
    std::string deactivatedStar;
    Engine::UI::Button* closeButton = nullptr;
    Engine::UI::Button* rateButton = nullptr;
    std::vector<Engine::UI::Button*> stars;
    float starDelay = 0.08f;
    Engine::UI::Image* dimmer = nullptr;
    std::vector<Engine::GameObject*> scaleIn;
    std::vector<Engine::UI::Graphic*> fadeIn;

protected:
    void Start() override;

private:
    void Entrance();
    void OnRateClicked();
    void OnCloseClicked() { Hide(); }
    void RateOnClosed() { _rated.Raise(0); }
    void ReleaseInput();

    Engine::Event<> _closed;
    Engine::Event<int> _rated;
    GameInput::IInput* _input = nullptr;
    std::shared_ptr<GameInput::InputLock> _restriction;
    Services::IUrlOpener* _urlOpener = nullptr;
    std::string _storePageLink;
    Engine::SubscriptionHandle _rateOnClosed;
    int _rate = 0;
    bool _answered = false;
    bool _hidden = false;
};

}  // namespace GameUI::Panels

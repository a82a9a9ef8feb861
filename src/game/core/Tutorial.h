#pragma once
// The hints of a tutorial stage, one after the other: the hint for the next swipe is shown, it is hidden
// when the player swipes (whatever the direction: the tutorial is never added to the input's
// restrictions, so it filters nothing), and the following hint is shown once the board has finished
// moving. After the last hinted swipe it stops listening. Hide() ends it at any point.

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector2Int.h"

#include "game/core/UIManager.h"
#include "game/game_input/IInputRestriction.h"

namespace GameInput {
class IInput;
}
namespace GameUI {
class ITutorialUI;
class IUIFactory;
}  // namespace GameUI

namespace CoreMechanic {

class EntitiesManager;

class Tutorial : public GameInput::IInputRestriction, public UIManager::ITutorial {
public:
    static constexpr int kPriority = 5;

    // Shows the first hint at once. An empty list is rejected with std::invalid_argument. Every
    // collaborator must outlive the tutorial.
    Tutorial(GameInput::IInput& input, std::vector<Engine::Vector2Int> swipes, EntitiesManager& manager,
             GameUI::IUIFactory& uiFactory);
    ~Tutorial() override;
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    bool Validate(Engine::Vector2Int swipe) override {
        (void)swipe;
        return true;
    }
    int Priority() const override { return kPriority; }

    // After every completed movement of the board: shows the next hint, if any.
    void NextSwipe();
    // Every swipe the input lets through: hides the hint and consumes it.
    void Swiped(Engine::Vector2Int swipe);
    void Hide() override;

    // The hints not yet consumed, next first.
    const std::deque<Engine::Vector2Int>& Swipes() const { return _swipes; }
    bool IsListening() const { return _listening; }

private:
    void HidePanel();
    void Unsubscribe();

    std::deque<Engine::Vector2Int> _swipes;
    EntitiesManager* _manager;
    GameUI::IUIFactory* _uiFactory;
    GameInput::IInput* _input;
    std::shared_ptr<GameUI::ITutorialUI> _tutorialUI;
    Engine::SubscriptionHandle _movementSubscription;
    Engine::SubscriptionHandle _swipeSubscription;
    bool _listening = true;
};

}  // namespace CoreMechanic

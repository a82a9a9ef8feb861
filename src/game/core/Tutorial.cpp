/*
 * Walks a queue of hinted swipes in step with two events, an input swipe and the end of a board
 * movement. With the hints right and up, right is shown at construction and the first swipe
 * removes it. The completed movement then shows up, and the second swipe empties the queue and
 * ends both subscriptions.
 */
#include "game/core/Tutorial.h"

#include <stdexcept>

#include "game/core/board/EntitiesManager.h"
#include "game/game_input/IInput.h"
#include "game/game_ui/ITutorialUI.h"
#include "game/game_ui/IUIFactory.h"

namespace CoreMechanic {

Tutorial::Tutorial(GameInput::IInput& input, std::vector<Engine::Vector2Int> swipes, EntitiesManager& manager,
                   GameUI::IUIFactory& uiFactory)
    : _swipes(swipes.begin(), swipes.end()), _manager(&manager), _uiFactory(&uiFactory), _input(&input) {
    // Checked before subscribing: after a throw here the destructor does not run, so nothing would
    // unsubscribe the callbacks.
    if (_swipes.empty())
        throw std::invalid_argument("a tutorial needs at least one hinted swipe");
    _movementSubscription = manager.MovementCompleted.Subscribe([this] { NextSwipe(); });
    _swipeSubscription = input.Swiped.Subscribe([this](Engine::Vector2Int swipe) { Swiped(swipe); });
    _tutorialUI = uiFactory.GetTutorial(_swipes.front());
}

Tutorial::~Tutorial() {
    Unsubscribe();
}

void Tutorial::NextSwipe() {
    if (!_swipes.empty())
        _tutorialUI = _uiFactory->GetTutorial(_swipes.front());
}

void Tutorial::Swiped(Engine::Vector2Int swipe) {
    (void)swipe;
    HidePanel();
    if (!_swipes.empty())
        _swipes.pop_front();
    if (_swipes.empty())
        Unsubscribe();
}

void Tutorial::Hide() {
    HidePanel();
    Unsubscribe();
}

void Tutorial::HidePanel() {
    // Moved out first, so the member is already empty while Hide() runs.
    if (const std::shared_ptr<GameUI::ITutorialUI> panel = std::move(_tutorialUI))
        panel->Hide();
    _tutorialUI.reset();
}

void Tutorial::Unsubscribe() {
    if (!_listening)
        return;
    _listening = false;
    _manager->MovementCompleted.Unsubscribe(_movementSubscription);
    _input->Swiped.Unsubscribe(_swipeSubscription);
}

}  // namespace CoreMechanic

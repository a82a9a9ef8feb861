/*
 * Runs a star-rating popup that locks input from Construct until Hide. Clicking a star stores the
 * rating and repaints the row, and the rate button reports that rating once, opening the store
 * page first when it is high enough. Closing without an answer goes through the _closed event, to
 * which the panel itself subscribes; answering drops that subscription, so the two outcomes don't
 * both report.
 */
#include "game/game_ui/panels/RateUsUI.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include "game/game_ui/panels/PanelTweens.h"
#include "game/services/UrlOpener.h"

namespace GameUI::Panels {

void RateUsUI::Construct(const PanelContext& context) {
    if (context.input == nullptr)
        throw std::logic_error("RateUsUI needs the input");
    Construct(*context.input, context.urlOpener, context.storePageLink);
}

// The opener may be null and the link empty; OnRateClicked checks both before using them. Neither
// the input nor the opener is owned.
void RateUsUI::Construct(GameInput::IInput& input, Services::IUrlOpener* urlOpener,
                         std::string storePageLink) {
    _input = &input;
    _urlOpener = urlOpener;
    _storePageLink = std::move(storePageLink);
    _restriction = std::make_shared<GameInput::InputLock>();
    input.AddRestriction(_restriction);
}

void RateUsUI::Start() {
    if (closeButton != nullptr)
        closeButton->Clicked.Subscribe([this] { OnCloseClicked(); });
    if (rateButton != nullptr)
        rateButton->Clicked.Subscribe([this] { OnRateClicked(); });
    // The subscription is kept so that OnRateClicked can remove it after an answer.
    _rateOnClosed = _closed.Subscribe([this] { RateOnClosed(); });
    // The index is captured by value, so each star reports its own position even though null
    // entries are skipped.
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i] != nullptr)
            stars[i]->Clicked.Subscribe([this, i] { StarClicked(static_cast<int>(i)); });
    // Index -1 gives a rating of 0 and paints the whole row as deactivated before the entrance
    // shows it.
    StarClicked(-1);
    Entrance();
}

// The index counts from 0 and the rating from 1: clicking the third star passes 2, stores 3 and
// lights stars 0 to 2.
void RateUsUI::StarClicked(int index) {
    _rate = index + 1;
    for (size_t i = 0; i < stars.size(); ++i) {
        if (stars[i] == nullptr)
            continue;
        // A star whose target graphic is not an Image keeps its look but still counts in the
        // rating.
        if (auto* image = dynamic_cast<Engine::UI::Image*>(stars[i]->TargetGraphic()))
            image->SetSprite(static_cast<int>(i) <= index ? activatedStar : deactivatedStar);
    }
}

void RateUsUI::Entrance() {
    auto zeroScale = [](Engine::GameObject& object) { object.Transform().SetLocalScale({0, 0, 0}); };
    for (Engine::UI::Button* star : stars)
        if (star != nullptr)
            zeroScale(star->Owner());
    for (Engine::GameObject* part : scaleIn)
        if (part != nullptr)
            zeroScale(*part);
    if (rateButton != nullptr)
        zeroScale(rateButton->Owner());
    // FadeGraphic starts from the current alpha and, unlike PopIn, sets no starting value. Without
    // this, the graphics would stand fully visible during their delay.
    for (Engine::UI::Graphic* graphic : fadeIn)
        if (graphic != nullptr)
            graphic->SetColor(graphic->Color().WithAlpha(0));
    Engine::UI::Graphic* closeImage = closeButton != nullptr ? closeButton->TargetGraphic() : nullptr;
    if (closeImage != nullptr)
        closeImage->SetColor(closeImage->Color().WithAlpha(0));

    if (dimmer != nullptr) {
        const float alpha = dimmer->Color().a;
        dimmer->SetColor(dimmer->Color().WithAlpha(0));
        FadeGraphic(*dimmer, alpha, kDimmerIn);
    }
    // These fade to full alpha whatever the template gave them, while the dimmer above returns to
    // its own.
    for (Engine::UI::Graphic* graphic : fadeIn)
        if (graphic != nullptr)
            FadeGraphic(*graphic, 1, kPartsIn).SetDelay(kPartsDelay);
    for (Engine::GameObject* part : scaleIn)
        if (part != nullptr)
            PopIn(*part, kPartsIn).SetDelay(kPartsDelay);
    // Stars pop in one after another: with a starDelay of 0.1, the third starts 0.2 s after the
    // first. A null entry still uses up its turn.
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i] != nullptr)
            PopIn(stars[i]->Owner(), kStarIn).SetDelay(kStarsDelay + starDelay * static_cast<float>(i));
    if (rateButton != nullptr)
        PopIn(rateButton->Owner(), kStarIn).SetDelay(kStarsDelay);
    if (closeImage != nullptr)
        FadeGraphic(*closeImage, 1, kCloseIn).SetDelay(kCloseDelay);
}

// The first click settles the answer and later ones are ignored. A rating below kStoreRating skips
// the store page but is still raised to listeners.
void RateUsUI::OnRateClicked() {
    if (_answered || _hidden)
        return;
    _answered = true;
    if (_rate >= kStoreRating) {
        if (_urlOpener != nullptr && !_storePageLink.empty())
            _urlOpener->Open(_storePageLink);
        else
            Engine::Log::Warning("rate-us: no store page to open");
    }
    // A close after the answer reports nothing more.
    _closed.Unsubscribe(_rateOnClosed);
    // A listener may hide the popup: the panel stays alive until the raise has returned.
    const std::shared_ptr<Engine::Component> keepAlive = Handle();
    _rated.Raise(_rate);
}

// Input is released before _closed is raised, so listeners find this lock gone. The flag set first
// makes a nested Hide return, and destruction comes last.
void RateUsUI::Hide() {
    if (_hidden)
        return;
    _hidden = true;
    ReleaseInput();
    _closed.Raise();
    Owner().Destroy();
}

// Erases just this popup's lock from the shared list, then drops the handle so that a repeated
// call does nothing.
void RateUsUI::ReleaseInput() {
    if (_input != nullptr && _restriction)
        std::erase(_input->Restrictions(), _restriction);
    _restriction.reset();
}

}  // namespace GameUI::Panels

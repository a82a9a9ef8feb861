/*
 * Mirrors the SDK's current ad on a card by polling it every frame, so Update does nothing until
 * Construct has supplied the SDK. While an ad shows, the card holds one input restriction. The
 * close button only asks the SDK to close; the card hides and input is released when a later
 * Update finds no ad showing.
 */
#include "game/game_ui/panels/AdCard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "game/game_input/IInput.h"
#include "game/game_input/InputLock.h"
#include "game/locale/Localization.h"
#include "game/services/LocalBrevokSdk.h"

namespace GameUI::Panels {

void AdCard::Construct(Services::LocalBrevokSdk& sdk, GameInput::IInput* input,
                       const Locale::Localization* localization) {
    _localization = localization;
    _sdk = &sdk;
    _input = input;
    if (card != nullptr)
        card->SetActive(false);
}

void AdCard::Start() {
    if (closeButton != nullptr)
        closeButton->Clicked.Subscribe([this] {
            if (_sdk != nullptr)
                _sdk->CloseAd();
        });
}

void AdCard::Update(float deltaTime) {
    (void)deltaTime;
    if (_sdk == nullptr || card == nullptr)
        return;
    const auto& showing = _sdk->Showing();
    if (card->ActiveSelf() != showing.has_value())
        card->SetActive(showing.has_value());
    // Must precede the return below, or the restriction would outlive the ad.
    Lock(showing.has_value());
    if (!showing)
        return;
    const bool rewarded = showing->kind == Services::LocalBrevokSdk::AdKind::Rewarded;
    if (kindText != nullptr)
        kindText->SetText(Locale::Translate(_localization, rewarded ? kRewarded : kInterstitial));
    if (countdownText != nullptr) {
        // Rounds up, so 2.1 left reads 3 and 0.2 still reads 1.
        if (_sdk->IsCountdownOver())
            countdownText->SetText(Locale::Translate(_localization, rewarded ? kRewardEarned : kFinished));
        else
            countdownText->SetText(std::to_string(static_cast<int>(std::ceil(_sdk->Remaining()))));
    }
}

// A non-null _lock means locked, so repeated calls with the same value add nothing.
void AdCard::Lock(bool locked) {
    if (_input == nullptr || locked == (_lock != nullptr))
        return;
    if (locked) {
        _lock = std::make_shared<GameInput::InputLock>();
        _input->AddRestriction(_lock);
        return;
    }
    auto& restrictions = _input->Restrictions();
    // Matches by pointer, leaving other restrictions alone.
    std::erase(restrictions, std::shared_ptr<GameInput::IInputRestriction>(_lock));
    _lock.reset();
}

// The input shares ownership of the restriction, so destruction mid-ad must remove it.
void AdCard::OnDestroy() {
    Lock(false);
}

}  // namespace GameUI::Panels

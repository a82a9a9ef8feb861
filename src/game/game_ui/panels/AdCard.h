#pragma once
// The local SDK's advertisement, drawn over everything on a canvas of its own: a full-screen
// "Advertisement" card saying what it stands for (an interstitial or a rewarded video), the seconds
// its countdown still runs, and a close button. Once the countdown has run out it says so (for a
// rewarded video: the reward is earned). It reads the SDK's state every frame and owns none of it; the
// close button closes the advertisement through the SDK. While it is up, swipes are locked out.

#include <memory>

#include "engine/scene/Component.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI
namespace GameInput {
class IInput;
class InputLock;
}  // namespace GameInput
namespace Locale {
class Localization;
}
namespace Services {
class LocalBrevokSdk;
}

namespace GameUI::Panels {

class AdCard : public Engine::Component {
public:
    // The UI template the game shows its advertisements with.
    static constexpr const char* kTemplate = "adCard";
    // The ids of the card's texts in the locale tables.
    static constexpr const char* kInterstitial = "ad.interstitial";
    static constexpr const char* kRewarded = "ad.rewarded";
    static constexpr const char* kRewardEarned = "ad.rewardEarned";
    static constexpr const char* kFinished = "ad.finished";

    // `input` may be null (no swipes to lock out), and so may `localization` (the labels show the
    // texts' ids); all must outlive the card.
    void Construct(Services::LocalBrevokSdk& sdk, GameInput::IInput* input,
                   const Locale::Localization* localization = nullptr);

    // Set by the template.
    Engine::GameObject* card = nullptr;
    Engine::UI::Text* kindText = nullptr;
    Engine::UI::Text* countdownText = nullptr;
    Engine::UI::Button* closeButton = nullptr;

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void Lock(bool locked);

    Services::LocalBrevokSdk* _sdk = nullptr;
    GameInput::IInput* _input = nullptr;
    const Locale::Localization* _localization = nullptr;
    std::shared_ptr<GameInput::InputLock> _lock;
};

}  // namespace GameUI::Panels

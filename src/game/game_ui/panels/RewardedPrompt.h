#pragma once
// The offer of a bonus pack: over a dimmed screen a header and a tape that present the pack's theme
// (its preview, when the theme has one, and its icon), then either a reward button (marked as a video
// when one has to be watched) with a close button a second later, or, when the offer may not be
// declined, a pulsing "Tap to play" that accepts with a tap anywhere once the entrance has finished.
//
// RewardWatched(true): accepted, and the video watched to the end where one is required;
// RewardWatched(false): declined, or the video closed early. The prompt never hides itself: its owner
// decides and calls Hide().

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "engine/ui/IPointerHandler.h"

#include "game/game_ui/IRewardedPrompt.h"
#include "game/game_ui/PanelContext.h"

namespace Engine::UI {
class Button;
class Graphic;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace Themes {
class Theme;
}

namespace Locale {
class Localization;
}

namespace GameUI::Panels {

class RewardedPrompt : public Engine::Component,
                       public IRewardedPrompt,
                       public IPanelConstruct,
                       public Engine::UI::IPointerHandler {
public:
    static constexpr float kCloseDelay = 1.0f;

    Engine::Event<>& Closed() override { return _closed; }
    Engine::Event<bool>& RewardWatched() override { return _rewardWatched; }
    void Show(std::shared_ptr<const Configs::Rewarded> rewarded) override;
    void Hide() override;

    void Construct(const PanelContext& context) override;

    // A tap anywhere on the prompt.
    void OnPointerClick(Engine::Vector2 position) override;
    void OnRewardClicked();

    bool AnimationCompleted() const { return _animationCompleted; }
    const std::shared_ptr<Themes::Theme>& Theme() const { return _theme; }
    bool HasPreview() const { return _preview != nullptr; }

    // Set by the template.
    Engine::UI::RectTransform* previewHolder = nullptr;
    Engine::UI::Image* icon = nullptr;
    Engine::UI::Button* rewardButton = nullptr;
    Engine::UI::Button* closeButton = nullptr;
    Engine::UI::Image* adIcon = nullptr;
    Engine::UI::Text* tapToPlay = nullptr;
    Engine::UI::Image* dimmer = nullptr;
    Engine::UI::RectTransform* headerHolder = nullptr;
    Engine::UI::Text* headerText = nullptr;
    Engine::UI::RectTransform* tapeHolder = nullptr;
    Engine::UI::Text* themeName = nullptr;

protected:
    void Start() override;

private:
    Engine::Task<> Animate();
    void Answer(bool watched);
    // The theme preview's bursts play the theme's win sound until the prompt is answered.
    void ListenToPreview();
    void OnParticleEmitted();
    void Style();
    void SetShown(Engine::Component* element, bool shown);
    void Pulse(Engine::UI::Graphic& graphic);

    Engine::Event<> _closed;
    Engine::Event<bool> _rewardWatched;
    Services::Settings* _settings = nullptr;
    Sounds::ISoundPlayer* _soundPlayer = nullptr;
    Engine::TemplateRegistry* _templates = nullptr;
    std::function<void(std::function<void(bool)>, Services::RewardedType)> _showRewarded;
    bool _animationCompleted = false;
    bool _hidden = false;
    bool _waitingForVideo = false;
    std::shared_ptr<Themes::Theme> _theme;
    const Locale::Localization* _localization = nullptr;
    std::shared_ptr<Engine::GameObject> _preview;
    // Cleared when the panel goes, so a video that closes later finds nobody to answer.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace GameUI::Panels

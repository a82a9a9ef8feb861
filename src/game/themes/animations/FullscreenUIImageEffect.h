#pragma once
// A full-screen image behind the heads-up panels while the theme is current (a glow, a vignette): made
// from a UI template on the UI root's canvas as its first child, drawn behind the board (where the
// scene leaves the screen empty: Graphic::SetBehindScene) with the effect's material (its
// main texture and colour) at the effect's alpha. Activating fades it in over 0.1 s (or shows it at
// once); deactivating fades it out over 0.1 s (or removes it at once) and destroys it. The image never
// takes a press. The game's quit and the effect's end destroy whatever it still shows.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

#include "game/themes/animations/ThemeEffect.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class CanvasGroup;
}

namespace Themes {

class FullscreenUIImageEffect : public ThemeEffect {
public:
    static constexpr float kFadeSeconds = 0.1f;

    // `alpha` in [0, 1]; `clearInside` in [0, 1]: the texture is clear inside the screen's inscribed
    // ellipse shrunk to it, which then is not drawn (Engine::UI::Image::SetClearInside; 0 draws all).
    FullscreenUIImageEffect(std::string imageTemplate, Engine::Material material, float alpha = 1,
                            float clearInside = 0);
    ~FullscreenUIImageEffect() override;

    void Construct(const ThemeAnimationServices& services) override;
    // Replaces a shown image with a new one; the task ends when it has faded in.
    Engine::Task<> Activate(bool animate) override;
    // The task ends when the image has faded out and is gone.
    Engine::Task<> Deactivate(bool animate) override;

    // The image shown (null when none); one that is fading out is no longer it.
    Engine::GameObject* Instance() const { return _effect.get(); }
    float Alpha() const { return _alpha; }

private:
    // Everything shown or fading out goes at once.
    void Clear();
    Engine::Task<> FadeOutAndDestroy(std::shared_ptr<Engine::GameObject> image,
                                     std::shared_ptr<Engine::UI::CanvasGroup> group);

    std::string _imageTemplate;
    Engine::Material _material;
    float _alpha;
    float _clearInside;
    GameUI::IUIFactory* _uiFactory = nullptr;
    const Engine::TemplateRegistry* _templates = nullptr;
    Engine::TweenRunner* _tweens = nullptr;
    Engine::Event<>* _quit = nullptr;
    Engine::SubscriptionHandle _quitSubscription;
    bool _reportedMissing = false;
    std::shared_ptr<Engine::GameObject> _effect;
    Engine::Tween _fadeIn;
    // Images fading out after a deactivation, until they are destroyed.
    std::vector<std::weak_ptr<Engine::GameObject>> _leaving;
};

}  // namespace Themes

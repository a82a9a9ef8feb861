#pragma once
// The small animated preview of a theme that the bonus-pack prompt shows: a few blocks in the theme's
// look and UI particles that burst from its icon now and then. ParticleEmitted is raised once in each
// frame in which the particle system has more particles than in the frame before (once per burst, not
// per particle); the prompt plays the theme's win sound on it. The icon pops with every burst. When it
// first runs, the particles are scaled for the screen as the game's UI particles are (the canvas scale
// factor x 100, the UI manager's ParticlesScale).

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class Image;
class UIParticles;
}  // namespace Engine::UI

namespace GameUI::Panels {

class ThemePreview : public Engine::Component {
public:
    // Particle units per screen pixel at canvas scale factor 1.
    static constexpr float kParticlesScalePerFactor = 100.0f;

    Engine::Event<> ParticleEmitted;

    int ParticlesCount() const { return _particlesCount; }

    // Set by the template.
    Engine::UI::UIParticles* particles = nullptr;
    Engine::UI::Image* icon = nullptr;

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    int CurrentCount() const;
    void PopIcon();

    int _particlesCount = 0;
    Engine::Tween _pop;
};

}  // namespace GameUI::Panels

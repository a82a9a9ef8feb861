#pragma once
// Draws the ParticleSystem on the same object inside the UI, over the element's rectangle, instead of
// in the world: one particle unit of the system's local space is Scale() screen pixels, so effects
// authored in world units keep their look at any screen size when the game scales them by its UI
// scale. The system simulates as usual (its own Update); set it to local space so it moves with the
// element. Particles use the system's texture and colours, multiplied by this graphic's colour.

#include "engine/ui/Graphic.h"

namespace Engine {
class ParticleSystem;
}

namespace Engine::UI {

class UIParticles : public Graphic {
public:
    UIParticles() { SetPointerTarget(false); }

    // Screen pixels per particle unit; positive.
    float Scale() const { return _scale; }
    void SetScale(float scale);

    // The system on the same object, or null.
    ParticleSystem* System() const;

    void PopulateMesh(VertexHelper& mesh, const GraphicContext& context) override;

protected:
    void Awake() override;

private:
    float _scale = 100;
};

}  // namespace Engine::UI

/*
 * Draws the particles of the object's ParticleSystem as rotated, textured quads around the centre
 * of the element's rectangle. The system does the simulating; this code turns its world drawing
 * off and reads its particles when the mesh is built.
 */
#include "engine/ui/UIParticles.h"

#include <cmath>
#include <stdexcept>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Engine::UI {

void UIParticles::SetScale(float scale) {
    if (!(scale > 0) || !std::isfinite(scale))
        throw std::invalid_argument("a UI particle scale must be a positive number");
    _scale = scale;
}

ParticleSystem* UIParticles::System() const {
    return Owner().FindComponent<ParticleSystem>();
}

void UIParticles::Awake() {
    if (ParticleSystem* system = System())
        system->SetDrawnInWorld(false);
}

void UIParticles::PopulateMesh(VertexHelper& mesh, const GraphicContext& context) {
    ParticleSystem* system = System();
    if (system == nullptr)
        return;
    // Repeated here for a system that was added after Awake.
    system->SetDrawnInWorld(false);
    const auto& particles = system->Particles();
    if (particles.empty())
        return;
    // Particle units to local units: Scale() pixels, divided by the element's own pixels per unit.
    const float pixelsPerUnit = context.toScreen.MeanScale();
    // With a scale of 100 and 2 pixels per local unit, one particle unit is 50 local units, 100
    // pixels on screen.
    const float toLocal = pixelsPerUnit > 0 ? _scale / pixelsPerUnit : 0.0f;
    const Vector2 centre = context.rect.Center();
    // A pointer into the system's settings, which UISystem also keeps in its batches, so the
    // string must outlive the geometry.
    mesh.texture = &system->GetSettings().texture;
    constexpr float kRadians = 3.14159265f / 180.0f;
    for (const ParticleSystem::Particle& particle : particles) {
        const Vector2 at = centre + Vector2{particle.position.x, particle.position.y} * toLocal;
        const float half = system->SizeOf(particle) * toLocal * 0.5f;
        const float angle = particle.rotation * kRadians;
        const Vector2 right{std::cos(angle) * half, std::sin(angle) * half};
        // Right turned by a quarter, so the quad stays square at any angle.
        const Vector2 up{-right.y, right.x};
        const Engine::Color color = system->ColorOf(particle) * context.color;
        mesh.AddQuad(VertexHelper::TextureVertex(at - right - up, {0, 0}, color),
                     VertexHelper::TextureVertex(at + right - up, {1, 0}, color),
                     VertexHelper::TextureVertex(at + right + up, {1, 1}, color),
                     VertexHelper::TextureVertex(at - right + up, {0, 1}, color));
    }
}

}  // namespace Engine::UI

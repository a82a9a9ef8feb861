#pragma once
// The particles of a board piece (a magnet's idle shimmer, its burst when used up): a switch over the
// engine particle systems of one effect look. When the emitter's object first becomes active it builds
// the look from the effect template "Prefabs/Effects/<look>" as a child (nothing for a look the
// registry lacks) and starts it if the emitter is switched on. Switching off stops the emission and
// lets the particles alive finish; with children, the emitters below switch off too.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace Engine {
class TemplateRegistry;
}

namespace CoreMechanic::Entities {

class ParticleEmitter : public Engine::Component {
public:
    // The registry (null: no particles) must outlive the emitter.
    ParticleEmitter(const Engine::TemplateRegistry* templates, std::string look, bool playOnAwake)
        : _templates(templates), _look(std::move(look)), _isPlaying(playOnAwake) {}

    const std::string& Look() const { return _look; }
    // Switched on: Play was the last call (or playOnAwake, before any).
    bool IsPlaying() const { return _isPlaying; }

    void Play();
    void Stop(bool withChildren = true);

    // The look's systems once built.
    std::vector<std::shared_ptr<Engine::ParticleSystem>> Systems() const;

protected:
    void Awake() override;

private:
    void StopOwnSystems();

    const Engine::TemplateRegistry* _templates;
    std::string _look;
    bool _isPlaying;
    std::weak_ptr<Engine::GameObject> _lookObject;  // weak: it is our child
};

}  // namespace CoreMechanic::Entities

#pragma once
// A particle system of a board piece (a magnet's idle shimmer, its burst when used up), as a switch
// the renderer reads: which effect look it shows and whether it emits.

#include <string>

#include "engine/scene/Component.h"

namespace CoreMechanic::Entities {

class ParticleEmitter : public Engine::Component {
public:
    explicit ParticleEmitter(std::string look = {}, bool playOnAwake = false)
        : _look(std::move(look)), _isPlaying(playOnAwake) {}

    const std::string& Look() const { return _look; }
    bool IsPlaying() const { return _isPlaying; }

    void Play() { _isPlaying = true; }
    // With children, the emitters on the objects below this one stop too.
    void Stop(bool withChildren = true);

private:
    std::string _look;
    bool _isPlaying;
};

}  // namespace CoreMechanic::Entities

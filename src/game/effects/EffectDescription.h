#pragma once
// What an effect description file says, read by EffectLoader and built into an object template by
// EffectLibrary: a pooled effect (particle systems, a sound, or both) or a block's move trail (a
// ribbon, particle systems, or both). The file format is in assets/effects/README.md.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/ColorGradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

#include "game/effects/EffectProperty.h"

namespace Effects {

struct EffectDescription {
    enum class Kind { Effect, MoveTrail };

    // One particle system on a child object of its own.
    struct Particles {
        std::string name;
        Engine::Vector3 position;
        Engine::Vector3 rotation;  // Euler degrees
        Engine::ParticleSystem::Settings settings;
    };

    struct Sound {
        std::string clip;   // a ClipLibrary name
        std::string group;  // a mixer group path; empty for the mixer's master group
        float volume = 1;
        bool loop = false;
        float fadeTime = 1.5f;
        bool fadeRealTime = false;
    };

    struct Trail {
        Engine::Vector3 position;
        float time = 0.5f;
        float startWidth = 0.2f;
        float endWidth = 0;
        Engine::ColorGradient colors;
        float minVertexDistance = 0.05f;
        Engine::TrailRenderer::Blend blend = Engine::TrailRenderer::Blend::Alpha;
        std::string texture = "white";
        int sortingOrder = 0;
        bool allowColorChange = true;
        std::vector<std::string> materials;  // textures to pick from; none for a TrailMoveEffect
    };

    std::string name;  // the file's name without ".json"
    std::string file;  // where it was read, for errors raised while building it
    Kind kind = Kind::Effect;
    EffectProperty property;  // how the pool keeps it (effects only)
    std::vector<Particles> particles;
    std::optional<Sound> sound;  // effects only
    std::optional<Trail> trail;  // move trails only
};

}  // namespace Effects

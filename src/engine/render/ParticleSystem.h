#pragma once
// Particles simulated on the CPU each frame (in the component's Update, on game time) and drawn by the
// renderer as camera-facing quads: sparkles, bursts, confetti, dust. Configure it through Settings
// (emission rate and bursts, lifetime, speed, size and colour ranges, gravity, colour and size over
// lifetime, the emission shape, simulation space and blending), then Play and Stop it. The simulation
// never touches GL, so tests step it with Simulate(dt) and read Particles().
//
// Local space keeps particles in the object's frame (they move with it); world space leaves them where
// they were emitted. Gravity is an acceleration in the simulation space. The emission shape is a
// sphere of shapeRadius around the object; particles leave within coneAngle degrees of the object's
// local +y (180 for every direction). Draws come from the system's own generator, never the game's.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/core/Vector.h"
#include "engine/render/ColorGradient.h"
#include "engine/scene/Component.h"
#include "engine/tween/AnimationCurve.h"

namespace Engine {

class ParticleSystem : public Component {
public:
    enum class SimulationSpace { Local, World };
    enum class Blend { Alpha, Additive };

    struct FloatRange {
        float min = 0, max = 0;
    };
    struct ColorRange {
        Color min = Color::White(), max = Color::White();
    };
    // `count` particles at `time` seconds into each cycle.
    struct Burst {
        float time = 0;
        int count = 0;
    };

    struct Settings {
        float duration = 1.0f;  // seconds of one emission cycle
        bool looping = true;
        bool playOnAwake = true;
        int maxParticles = 500;

        float rateOverTime = 10.0f;  // particles per second
        std::vector<Burst> bursts;

        FloatRange startLifetime{1.0f, 1.0f};
        FloatRange startSpeed{1.0f, 1.0f};
        FloatRange startSize{0.1f, 0.1f};
        FloatRange startRotation{0.0f, 0.0f};  // degrees about the view axis
        ColorRange startColor;
        Vector3 gravity{0, 0, 0};

        float shapeRadius = 0.0f;
        float coneAngle = 25.0f;

        ColorGradient colorOverLifetime;  // multiplies the start colour; white without keys
        AnimationCurve sizeOverLifetime;  // multiplies the start size; 1 without keys

        SimulationSpace space = SimulationSpace::Local;
        Blend blend = Blend::Alpha;
        std::string texture = "particle";  // a TextureLibrary name
        int sortingOrder = 0;
    };

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float startSize = 0;
        float rotation = 0;
        Color startColor;
    };

    ParticleSystem();
    explicit ParticleSystem(Settings settings);

    const Settings& GetSettings() const { return _settings; }
    // Changes apply to particles emitted afterwards (and the over-lifetime curves to all).
    Settings& MutableSettings() { return _settings; }

    // Starts a fresh emission cycle (particles alive stay alive).
    void Play();
    // Stops emitting; the particles alive finish their lives unless clear is set.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    // Emitting, or particles still alive since the last Play.
    bool IsPlaying() const { return _playing && (IsEmitting() || !_particles.empty()); }
    bool IsEmitting() const { return _playing && _emitting; }
    // Seconds into the current cycle.
    float CycleTime() const { return _cycleTime; }

    // Emits count particles now, playing or not (up to maxParticles).
    void Emit(int count);
    // Advances the simulation by dt seconds: ages and moves the particles, drops the dead ones and
    // emits what the rate and the bursts call for. Update calls it with the frame's game time.
    void Simulate(float dt);

    const std::vector<Particle>& Particles() const { return _particles; }
    Color ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;
    // The particle's position in the world.
    Vector3 WorldPosition(const Particle& particle) const;

    void SetSeed(int32_t seed) { _random.InitState(seed); }

    // While `paused` answers true, Update leaves the simulation as it stands (the particles hold
    // still, nothing is emitted); empty: never paused. Simulate itself always runs.
    void SetPausedWhile(std::function<bool()> paused) { _pausedWhile = std::move(paused); }
    bool Paused() const { return _pausedWhile && _pausedWhile(); }

    // Whether the renderer draws it in the world (the default); a UI layer that draws it itself on a
    // canvas switches this off.
    bool DrawnInWorld() const { return _drawnInWorld; }
    void SetDrawnInWorld(bool value) { _drawnInWorld = value; }

protected:
    void Awake() override;
    void Update(float deltaTime) override {
        if (!Paused())
            Simulate(deltaTime);
    }

private:
    void EmitOne();
    // Emits the bursts that fall in [from, to) of the cycle.
    void EmitBursts(float from, float to);

    Settings _settings;
    std::vector<Particle> _particles;
    Random _random;
    bool _playing = false;
    bool _emitting = false;
    float _cycleTime = 0;
    float _emissionDebt = 0;
    bool _drawnInWorld = true;
    std::function<bool()> _pausedWhile;
};

}  // namespace Engine

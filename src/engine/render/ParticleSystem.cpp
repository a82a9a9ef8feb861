/*
 * Simulates particles on the CPU: Play opens an emission cycle, and Simulate ages and moves the
 * living particles before walking the elapsed time through the cycle. Bursts and the steady rate
 * both go through Emit and EmitOne, so the maxParticles cap holds for either. The cycle clock and
 * the fraction of a particle still owed carry over between steps. ColorOf, SizeOf and
 * WorldPosition derive what is drawn from a particle's stored values.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Quaternion.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {

// Every system starts from a seed of its own so that two systems do not spray in lockstep.
int32_t NextSeed() {
    static int32_t seed = 0x5EED;
    return ++seed;
}

// Equal ends return without a draw, so a fixed range does not advance the generator.
float Pick(Random& random, ParticleSystem::FloatRange range) {
    return range.min == range.max ? range.min : random.Range(range.min, range.max);
}

}  // namespace

ParticleSystem::ParticleSystem() : ParticleSystem(Settings{}) {}

ParticleSystem::ParticleSystem(Settings settings) : _settings(std::move(settings)) {
    _random.InitState(NextSeed());
}

void ParticleSystem::Awake() {
    if (_settings.playOnAwake)
        Play();
}

void ParticleSystem::Play() {
    _playing = true;
    _emitting = true;
    _cycleTime = 0;
    _emissionDebt = 0;
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    _emitting = false;
    if (clear)
        Clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    // A full system drops the new particle rather than replacing an old one.
    if (static_cast<int>(_particles.size()) >= _settings.maxParticles)
        return;
    constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
    Particle particle;
    // A direction within the cone around +y: an angle from the axis (uniform over the cap's area)
    // and a turn around it.
    const float cone = std::clamp(_settings.coneAngle, 0.0f, 180.0f) * kDegrees;
    // Equal steps in the cosine cover equal areas of the cap. With a 90 degree cone, a draw of 0.5
    // gives a cosine of 0.5, which is 60 degrees from the axis.
    const float cosTheta = 1.0f - _random.Value() * (1.0f - std::cos(cone));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float turn = _random.Value() * 2.0f * std::numbers::pi_v<float>;
    Vector3 direction{sinTheta * std::cos(turn), cosTheta, sinTheta * std::sin(turn)};
    // A start point within the sphere (uniform over its volume).
    Vector3 offset;
    if (_settings.shapeRadius > 0) {
        const float u = _random.Value() * 2.0f - 1.0f;
        const float around = _random.Value() * 2.0f * std::numbers::pi_v<float>;
        const float ring = std::sqrt(std::max(0.0f, 1.0f - u * u));
        // The cube root offsets the growth of volume with radius: a draw of 0.5 lands at about
        // 0.79 of the radius.
        offset = Vector3{ring * std::cos(around), u, ring * std::sin(around)} *
                 (_settings.shapeRadius * std::cbrt(_random.Value()));
    }
    const float speed = Pick(_random, _settings.startSpeed);
    if (_settings.space == SimulationSpace::World) {
        // World space applies the transform once, at birth, so later moves of the object leave the
        // particle alone.
        const Engine::Transform& transform = Transform();
        particle.position = transform.TransformPoint(offset);
        direction = transform.TransformDirection(direction);
    } else {
        particle.position = offset;
    }
    particle.velocity = direction * speed;
    // The floor keeps age / lifetime from dividing by zero.
    particle.lifetime = std::max(1e-3f, Pick(_random, _settings.startLifetime));
    particle.startSize = Pick(_random, _settings.startSize);
    particle.rotation = Pick(_random, _settings.startRotation);
    particle.startColor = Color::Lerp(_settings.startColor.min, _settings.startColor.max, _random.Value());
    _particles.push_back(particle);
}

void ParticleSystem::EmitBursts(float from, float to) {
    for (const Burst& burst : _settings.bursts) {
        // The half-open range gives a burst on the border of two steps to the later one, so it
        // fires once.
        if (burst.time >= from && burst.time < to)
            Emit(burst.count);
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is rejected too.
    if (!(dt > 0))
        return;
    // Age and move what is alive first, so that particles emitted in this step start fresh.
    for (Particle& particle : _particles) {
        particle.age += dt;
        particle.velocity += _settings.gravity * dt;
        particle.position += particle.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });

    if (!IsEmitting())
        return;
    const float duration = std::max(1e-3f, _settings.duration);
    float remaining = dt;
    while (remaining > 0 && _emitting) {
        // A step ends at the cycle's end at the latest. With duration 1, the clock at 0.9 and dt
        // 0.3, the loop takes 0.1 and then 0.2 of the next cycle.
        const float step = std::min(remaining, duration - _cycleTime);
        const float from = _cycleTime;
        EmitBursts(from, from + step);
        _emissionDebt += _settings.rateOverTime * step;
        // Whole particles are emitted and the fraction is kept. At 10 per second and steps of
        // 0.016 the debt grows by 0.16, so the seventh step emits one and keeps 0.12.
        const int due = static_cast<int>(std::floor(_emissionDebt));
        _emissionDebt -= static_cast<float>(due);
        Emit(due);
        _cycleTime += step;
        remaining -= step;
        if (_cycleTime >= duration) {
            if (_settings.looping) {
                _cycleTime = 0;
            } else {
                // _playing stays set, so IsPlaying holds until the last particle dies.
                _emitting = false;
            }
        }
    }
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    return particle.startColor * _settings.colorOverLifetime.Evaluate(particle.age / particle.lifetime);
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    const float scale = _settings.sizeOverLifetime.Empty()
                            ? 1.0f
                            : _settings.sizeOverLifetime.Evaluate(particle.age / particle.lifetime);
    return particle.startSize * scale;
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return _settings.space == SimulationSpace::World ? particle.position
                                                     : Transform().TransformPoint(particle.position);
}

}  // namespace Engine

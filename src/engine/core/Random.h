#pragma once
// The random generator: xorshift128 over four signed 32-bit words, which are its whole state.
// Integer draws include the lower and exclude the upper bound; float draws include both bounds.
// Game rules draw from Random::Global(); a RandomScope borrows it with another state. What only looks or
// sounds random draws from Random::Presentation().

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

struct RandomState {
    int32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;

    bool operator==(const RandomState&) const = default;

    // The text form {"s0":..,"s1":..,"s2":..,"s3":..}.
    std::string ToJson() const;
    // Parses the text form; nullopt when the text is not JSON, a member is missing or not a 32-bit integer.
    static std::optional<RandomState> FromJson(std::string_view text);
};

void to_json(nlohmann::json& json, const RandomState& state);
void from_json(const nlohmann::json& json, RandomState& state);  // throws nlohmann::json::exception

class Random {
public:
    Random() { InitState(0); }
    explicit Random(RandomState state) : _state(state) {}

    // The generator every game system draws from (single-threaded, like the frame loop).
    static Random& Global();
    // The generator for what only looks or sounds random: pitches, picks among sounds and meshes,
    // animation jitter, theme effects. Kept apart from Global() because those draws come on timers and
    // only where there is a screen: on the rules' generator they would change what the next swipe
    // drops, so an undo or a hint search replaying from Global()'s state would see other blocks than
    // the game then drops.
    static Random& Presentation();

    // Seeds the four words from one integer (a linear-congruential spread of the seed).
    void InitState(int32_t seed);
    RandomState State() const { return _state; }
    void SetState(RandomState state) { _state = state; }

    // Next raw 32-bit output.
    uint32_t NextUInt();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    float Value();

private:
    RandomState _state;
};

// Installs a state on the global generator for the scope's lifetime and restores the previous state
// afterwards; Current() is the borrowed generator's state so far (to be saved by the caller).
class RandomScope {
public:
    explicit RandomScope(RandomState state);
    ~RandomScope();
    RandomScope(const RandomScope&) = delete;
    RandomScope& operator=(const RandomScope&) = delete;

    RandomState Current() const;

private:
    RandomState _previous;
};

}  // namespace Engine

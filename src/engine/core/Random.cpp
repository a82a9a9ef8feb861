/*
 * Produces repeatable random draws from four 32-bit words and converts those words to and from
 * JSON text. NextUInt advances the state once per call and feeds both the integer and float draws,
 * so a restored state replays the same results when the same calls follow. RandomScope swaps the
 * global generator's state and puts the old one back when it ends.
 */
#include "engine/core/Random.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace Engine {

namespace {

int32_t ReadWord(const nlohmann::json& json, const char* name) {
    const nlohmann::json& word = json.at(name);
    if (!word.is_number_integer()) {
        throw nlohmann::json::type_error::create(302, std::string("member ") + name + " is not an integer",
                                                 &json);
    }
    // Unsigned values need their own test: 18446744073709551615 read as int64_t would become -1
    // and pass the signed check.
    bool fits = word.is_number_unsigned()
                    ? word.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                    : word.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                          word.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) {
        throw nlohmann::json::out_of_range::create(
            406, std::string("member ") + name + " is not a 32-bit integer", &json);
    }
    return static_cast<int32_t>(word.get<int64_t>());
}

}  // namespace

void to_json(nlohmann::json& json, const RandomState& state) {
    json = nlohmann::json{{"s0", state.s0}, {"s1", state.s1}, {"s2", state.s2}, {"s3", state.s3}};
}

void from_json(const nlohmann::json& json, RandomState& state) {
    state = {ReadWord(json, "s0"), ReadWord(json, "s1"), ReadWord(json, "s2"), ReadWord(json, "s3")};
}

std::string RandomState::ToJson() const {
    return nlohmann::json(*this).dump();
}

std::optional<RandomState> RandomState::FromJson(std::string_view text) {
    nlohmann::json json;
    try {
        json = ParseJson(text);
    } catch (const InputError&) {
        return std::nullopt;
    }
    if (!json.is_object())
        return std::nullopt;
    try {
        return json.get<RandomState>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

Random& Random::Global() {
    static Random global;
    return global;
}

Random& Random::Presentation() {
    static Random presentation;
    return presentation;
}

void Random::InitState(int32_t seed) {
    // The classic 1812433253 spread, computed in unsigned arithmetic so overflow is defined.
    uint32_t s0 = static_cast<uint32_t>(seed);
    // Adding 1 keeps seed 0 from giving four zero words, a state from which NextUInt would return
    // 0 forever: it yields s1 = 1 and s2 = 1812433254.
    uint32_t s1 = s0 * 1812433253u + 1u;
    uint32_t s2 = s1 * 1812433253u + 1u;
    uint32_t s3 = s2 * 1812433253u + 1u;
    _state = {static_cast<int32_t>(s0), static_cast<int32_t>(s1), static_cast<int32_t>(s2),
              static_cast<int32_t>(s3)};
}

uint32_t Random::NextUInt() {
    // Unsigned copies make the right shifts bring in zeros instead of the sign bit. From the words
    // 1, 0, 0, 0, t is 2049 and the result is 2057, which becomes the new s3.
    uint32_t x = static_cast<uint32_t>(_state.s0);
    uint32_t w = static_cast<uint32_t>(_state.s3);
    uint32_t t = x ^ (x << 11);
    _state.s0 = _state.s1;
    _state.s1 = _state.s2;
    _state.s2 = _state.s3;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    _state.s3 = static_cast<int32_t>(w);
    return w;
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    // An empty range returns before drawing, so the state does not advance.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // The difference is taken in 64 bits because it can exceed int32_t. For Range(-2, 3) the span
    // is 5, and a raw draw of 7 gives -2 + 2 = 0.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + NextUInt() % span);
}

float Random::Value() {
    // 23 random mantissa bits over their maximum, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFF);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

RandomScope::RandomScope(RandomState state) : _previous(Random::Global().State()) {
    Random::Global().SetState(state);
}

// Discards the borrowed state, so Current() must be read first; nested scopes have to end in
// reverse order.
RandomScope::~RandomScope() {
    Random::Global().SetState(_previous);
}

RandomState RandomScope::Current() const {
    return Random::Global().State();
}

}  // namespace Engine

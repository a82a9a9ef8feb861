/*
 * Wraps XXH3's 128-bit hash, in one call through Compute or piecemeal through Hash128Builder. The
 * builder's state lives behind a pointer, which keeps xxhash out of the header.
 */
#include "engine/core/Hash128.h"

#include <cstdio>
#include <stdexcept>

#include <xxhash.h>

namespace Engine {

struct Hash128Builder::State {
    XXH3_state_t* xxh = XXH3_createState();
};

Hash128 Hash128::Compute(std::string_view bytes) {
    XXH128_hash_t h = XXH3_128bits(bytes.data(), bytes.size());
    return {h.low64, h.high64};
}

std::string Hash128::ToString() const {
    // 32 digits and the terminator; each half is zero-padded to 16 digits.
    char buffer[33];
    std::snprintf(buffer, sizeof buffer, "%016llx%016llx", static_cast<unsigned long long>(high64),
                  static_cast<unsigned long long>(low64));
    return buffer;
}

int32_t Hash128::Fold32() const {
    // Words 1, 2, 3 and 4 fold to 1 ^ 2 ^ 3 ^ 4 = 4.
    uint32_t folded = static_cast<uint32_t>(low64) ^ static_cast<uint32_t>(low64 >> 32) ^
                      static_cast<uint32_t>(high64) ^ static_cast<uint32_t>(high64 >> 32);
    return static_cast<int32_t>(folded);
}

Hash128Builder::Hash128Builder() : _state(std::make_unique<State>()) {
    if (_state->xxh == nullptr || XXH3_128bits_reset(_state->xxh) != XXH_OK) {
        throw std::runtime_error("cannot initialise the 128-bit hash state");
    }
}

Hash128Builder::~Hash128Builder() {
    XXH3_freeState(_state->xxh);
}

Hash128Builder& Hash128Builder::Append(int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    // Split by shifts, so the hash is the same on hosts of either byte order.
    unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                              static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    XXH3_128bits_update(_state->xxh, bytes, sizeof bytes);
    return *this;
}

// Adds no length or separator: "ab" then "c" hashes like "abc". Callers must mark boundaries that
// matter.
Hash128Builder& Hash128Builder::Append(std::string_view bytes) {
    XXH3_128bits_update(_state->xxh, bytes.data(), bytes.size());
    return *this;
}

Hash128 Hash128Builder::Digest() const {
    XXH128_hash_t h = XXH3_128bits_digest(_state->xxh);
    return {h.low64, h.high64};
}

}  // namespace Engine

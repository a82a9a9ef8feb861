#pragma once
// 128-bit content hash (XXH3, 128-bit variant, seed 0) with a 32-digit hex text form.
// Hash128Builder appends raw values to a running state, so callers hash structured content
// without first serialising it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

struct Hash128 {
    uint64_t low64 = 0;
    uint64_t high64 = 0;

    bool operator==(const Hash128&) const = default;

    static Hash128 Compute(std::string_view bytes);
    // 32 lowercase hex digits, the high half first.
    std::string ToString() const;
    // XOR of the four 32-bit words: a 32-bit digest of the hash.
    int32_t Fold32() const;
};

class Hash128Builder {
public:
    Hash128Builder();
    ~Hash128Builder();
    Hash128Builder(const Hash128Builder&) = delete;
    Hash128Builder& operator=(const Hash128Builder&) = delete;

    // Appends the value as 4 little-endian bytes.
    Hash128Builder& Append(int32_t value);
    Hash128Builder& Append(std::string_view bytes);
    // The hash of everything appended so far; appending may go on afterwards.
    Hash128 Digest() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace Engine

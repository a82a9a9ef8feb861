#pragma once
// Reads of stored values that may have been damaged (edited by hand, written by another build): a
// value that cannot be what the key holds reads as the key's default, with one warning per key and
// value, and nothing is written on a read, so one bad key never resets any other.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "engine/store/IKeyValueStore.h"

namespace CoreMechanic {

class StoredValues {
public:
    // An integer in the 32-bit range, else defaultValue.
    static int32_t ReadInt32(Engine::IKeyValueStore& store, std::string_view key, int32_t defaultValue);
    // A position in a list: a non-negative 32-bit integer, else 0.
    static int32_t ReadIndex(Engine::IKeyValueStore& store, std::string_view key);
    // A generator state object {"s0","s1","s2","s3"}, else the default state.
    static Engine::RandomState ReadRandomState(Engine::IKeyValueStore& store, std::string_view key);
    static void WriteRandomState(Engine::IKeyValueStore& store, std::string_view key,
                                 const Engine::RandomState& state);
    // A list of hash codes {"list":[...]}; absent or empty reads as empty, so does an unreadable text
    // (readable is then false).
    static std::vector<int32_t> ReadHashList(Engine::IKeyValueStore& store, std::string_view key,
                                             bool* readable = nullptr);
    // Appends hash to the list under key unless it is listed; true when it was added. An unreadable
    // list is replaced by a new one, with a warning that quotes the old text.
    static bool AddToHashList(Engine::IKeyValueStore& store, std::string_view key, int32_t hash);
    // Replaces the list under key.
    static void WriteHashList(Engine::IKeyValueStore& store, std::string_view key,
                              const std::vector<int32_t>& hashes);

    // The parsed default generator state.
    static Engine::RandomState DefaultRandomState();
};

}  // namespace CoreMechanic

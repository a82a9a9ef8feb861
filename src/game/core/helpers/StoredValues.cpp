/*
 * Turns raw stored integers and texts into values the game can use, checking each one before it is
 * narrowed or parsed. A value that fails its check goes to WarnOnce and is replaced by a default
 * in the result, while the store keeps the damaged original. The hash list functions build on one
 * another: AddToHashList reads through ReadHashList and writes back the whole list.
 */
#include "game/core/helpers/StoredValues.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"

#include "game/configs/ConfigFormatError.h"
#include "game/configs/SerializableList.h"
#include "game/core/helpers/Stats.h"

namespace CoreMechanic {

namespace {

// One warning per key and value: every read goes to the store, and a damaged value stays until the
// next write of its key replaces it.
void WarnOnce(std::string_view key, const std::string& value, std::string_view expected) {
    // Lives as long as the program and is keyed by value as well as key, so a different damaged
    // value under the same key still gets its own warning.
    static std::set<std::pair<std::string, std::string>> warned;
    if (!warned.emplace(std::string(key), value).second)
        return;
    Engine::Log::Warning("Stored \"" + std::string(key) + "\" holds " + value + ", which is not " +
                         std::string(expected) + "; it reads as its default");
}

}  // namespace

int32_t StoredValues::ReadInt32(Engine::IKeyValueStore& store, std::string_view key, int32_t defaultValue) {
    const int64_t value = store.GetInt(key, defaultValue);
    // The range is checked on the 64-bit value because a cast would hide the damage: 2147483648
    // would turn into -2147483648.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        WarnOnce(key, std::to_string(value), "a 32-bit integer");
        return defaultValue;
    }
    return static_cast<int32_t>(value);
}

int32_t StoredValues::ReadIndex(Engine::IKeyValueStore& store, std::string_view key) {
    const int64_t value = store.GetInt(key, 0);
    if (value < 0 || value > std::numeric_limits<int32_t>::max()) {
        WarnOnce(key, std::to_string(value), "a position (0 or more)");
        return 0;
    }
    return static_cast<int32_t>(value);
}

Engine::RandomState StoredValues::DefaultRandomState() {
    // Parsed once, on the first call. The result is dereferenced without a check, so the constant
    // in Stats must stay valid generator state text.
    static const Engine::RandomState state = *Engine::RandomState::FromJson(Stats::DefaultRandomState);
    return state;
}

Engine::RandomState StoredValues::ReadRandomState(Engine::IKeyValueStore& store, std::string_view key) {
    // A missing key is the normal case on a fresh store, so it gives the default without a
    // warning.
    if (!store.HasKey(key))
        return DefaultRandomState();
    const std::string text = store.GetString(key, Stats::DefaultRandomState);
    if (std::optional<Engine::RandomState> state = Engine::RandomState::FromJson(text))
        return *state;
    WarnOnce(key, "'" + text + "'", "a generator state {\"s0\",\"s1\",\"s2\",\"s3\"}");
    return DefaultRandomState();
}

void StoredValues::WriteRandomState(Engine::IKeyValueStore& store, std::string_view key,
                                    const Engine::RandomState& state) {
    store.SetString(key, state.ToJson());
}

std::vector<int32_t> StoredValues::ReadHashList(Engine::IKeyValueStore& store, std::string_view key,
                                                bool* readable) {
    if (readable != nullptr)
        *readable = true;
    const std::string text = store.GetString(key, "");
    // Empty or blank text counts as a readable empty list, with no warning. The unsigned char
    // parameter matters, because isspace is undefined for negative char values.
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }))
        return {};
    try {
        return Configs::SerializableList<int32_t>::FromText(text).list;
    } catch (const Configs::ConfigFormatError&) {
        // Format errors alone are turned into an empty list; other exceptions reach the caller.
        WarnOnce(key, "'" + text + "'", "a list of hash codes {\"list\":[...]}");
        if (readable != nullptr)
            *readable = false;
        return {};
    }
}

bool StoredValues::AddToHashList(Engine::IKeyValueStore& store, std::string_view key, int32_t hash) {
    bool readable = true;
    Configs::SerializableList<int32_t> completed{ReadHashList(store, key, &readable)};
    // A listed hash returns before the write, so repeated calls leave the store alone. An
    // unreadable list reads as empty and therefore never matches here.
    if (std::find(completed.list.begin(), completed.list.end(), hash) != completed.list.end())
        return false;
    // The old text is fetched again for the log, which has to happen before SetString overwrites
    // it.
    if (!readable) {
        Engine::Log::Warning("Replacing the unreadable \"" + std::string(key) + "\" value '" +
                             store.GetString(key, "") + "' with a new list");
    }
    completed.list.push_back(hash);
    store.SetString(key, completed.ToText());
    return true;
}

void StoredValues::WriteHashList(Engine::IKeyValueStore& store, std::string_view key,
                                 const std::vector<int32_t>& hashes) {
    store.SetString(key, Configs::SerializableList<int32_t>{hashes}.ToText());
}

}  // namespace CoreMechanic

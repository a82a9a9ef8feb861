/*
 * One map answers the interface's calls, and a separate reporter is told when a read asks for a
 * kind the key does not hold.
 */
#pragma once
// An in-memory key-value store for tests: the same behaviour as the SQLite store, nothing on disk.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/IKeyValueStore.h"
#include "engine/store/KindMismatchWarnings.h"

namespace Engine {

class MemoryStore final : public IKeyValueStore {
public:
    MemoryStore() : _warnings("MemoryStore") {}

    int64_t GetInt(std::string_view key, int64_t defaultValue = 0) override;
    void SetInt(std::string_view key, int64_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void Atomically(const std::function<void()>& writes) override;

private:
    // The variant's active alternative is the record of a value's kind. std::less<> lets find take
    // a string_view without building a std::string.
    std::map<std::string, std::variant<int64_t, std::string>, std::less<>> _values;
    KindMismatchWarnings _warnings;
};

}  // namespace Engine

/*
 * Entries live in one map whose values are either an integer or a text, so the latest setter
 * decides a key's kind. The getters convert nothing: a value of the other kind is reported and
 * read as the default. Atomically works on a copy of that map, which covers sets and deletions
 * alike.
 */
#include "engine/store/MemoryStore.h"

namespace Engine {

int64_t MemoryStore::GetInt(std::string_view key, int64_t defaultValue) {
    auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    if (const int64_t* value = std::get_if<int64_t>(&it->second))
        return *value;
    _warnings.Report(key, "an integer");
    return defaultValue;
}

void MemoryStore::SetInt(std::string_view key, int64_t value) {
    // Replaces the whole variant, so setting 5 over a stored text makes the key an integer one.
    _values.insert_or_assign(std::string(key), value);
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = _values.find(key);
    if (it == _values.end())
        return std::string(defaultValue);
    if (const std::string* value = std::get_if<std::string>(&it->second))
        return *value;
    _warnings.Report(key, "a text");
    return std::string(defaultValue);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    _values.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryStore::HasKey(std::string_view key) {
    return _values.find(key) != _values.end();
}

void MemoryStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end())
        _values.erase(it);
}

void MemoryStore::Atomically(const std::function<void()>& writes) {
    // Every level keeps what it started from: a throw puts back exactly that level's writes.
    auto before = _values;
    // On success nothing is left to do, because writes() changed _values directly.
    try {
        writes();
    } catch (...) {
        _values = std::move(before);
        throw;
    }
}

}  // namespace Engine

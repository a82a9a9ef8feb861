/*
 * Keeps items in a map and checks the quota before changing anything, so a refused SetItem leaves
 * the previous value in place.
 */
#include "engine/store/MemoryBrowserStorage.h"

namespace Engine {

std::optional<std::string> MemoryBrowserStorage::GetItem(std::string_view key) {
    auto it = _items.find(key);
    if (it == _items.end())
        return std::nullopt;
    return it->second;
}

void MemoryBrowserStorage::SetItem(std::string_view key, std::string_view value) {
    auto it = _items.find(key);
    // The item being replaced gives its room back first, as in a browser.
    const size_t freed = it == _items.end() ? 0 : it->first.size() + it->second.size();
    // With a quota of 10 and "k" holding 8 characters, 9 are used; a new value of 9 gives 9 - 9 +
    // 10 = 10 and fits, one of 10 throws.
    const size_t needed = key.size() + value.size();
    if (Used() - freed + needed > _quota)
        throw StorageQuotaExceeded("browser storage: setting '" + std::string(key) + "' (" +
                                   std::to_string(needed) + " characters) exceeds the quota of " +
                                   std::to_string(_quota));
    if (it == _items.end())
        _items.emplace(std::string(key), std::string(value));
    else
        it->second.assign(value);
}

// Summed afresh on each call, so it stays right when items are edited directly through Items().
size_t MemoryBrowserStorage::Used() const {
    size_t used = 0;
    for (const auto& [key, value] : _items)
        used += key.size() + value.size();
    return used;
}

}  // namespace Engine

#pragma once
// The browser's own key-value storage as LocalStorageStore uses it: items of bytes by key, where
// setting an item replaces it whole or not at all before the call returns (the page's localStorage
// is synchronous). Kept this small so the store's logic runs natively over MemoryBrowserStorage,
// and in the browser over BrowserLocalStorage.

#include <optional>
#include <string>
#include <string_view>

#include "engine/store/StoreError.h"

namespace Engine {

// A setItem the storage refused because its quota is used up; the item keeps its previous value.
class StorageQuotaExceeded : public StoreError {
public:
    using StoreError::StoreError;
};

class IBrowserStorage {
public:
    virtual ~IBrowserStorage() = default;

    // The item's bytes, or nothing when there is no such item. Throws StoreError when the storage
    // cannot be read at all.
    virtual std::optional<std::string> GetItem(std::string_view key) = 0;
    // Stores the item whole, or leaves the previous one in place and throws: StorageQuotaExceeded
    // when it does not fit, StoreError for any other refusal.
    virtual void SetItem(std::string_view key, std::string_view value) = 0;
};

}  // namespace Engine

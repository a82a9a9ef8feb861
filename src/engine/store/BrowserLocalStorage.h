#pragma once
// Browser storage over the page's localStorage (web build only). Items are byte strings: each byte is
// one character of the stored text (codes 0 to 255), so any value round-trips exactly and counts one
// character against the site's quota. An item whose text holds other characters was not written
// here; it is read as its UTF-8 bytes, which the store then finds damaged and copies aside.

#include <optional>
#include <string>
#include <string_view>

#include "engine/store/IBrowserStorage.h"

namespace Engine {

class BrowserLocalStorage final : public IBrowserStorage {
public:
    // Throws StoreError when the page has no usable localStorage (none at all, or storage refused by
    // the browser's settings).
    BrowserLocalStorage();

    std::optional<std::string> GetItem(std::string_view key) override;
    void SetItem(std::string_view key, std::string_view value) override;
};

}  // namespace Engine

#pragma once
// Browser storage in memory, with a quota as the browsers count it (the lengths of every key and
// value together): the stand-in for the page's localStorage where there is none (native builds,
// tests under Node).

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/IBrowserStorage.h"

namespace Engine {

class MemoryBrowserStorage final : public IBrowserStorage {
public:
    // About what a browser grants one site (5 Mi characters).
    static constexpr size_t DefaultQuota = 5u << 20;

    explicit MemoryBrowserStorage(size_t quota = DefaultQuota) : _quota(quota) {}

    std::optional<std::string> GetItem(std::string_view key) override;
    void SetItem(std::string_view key, std::string_view value) override;

    // What tests look at and tamper with: every item as it is stored.
    std::map<std::string, std::string, std::less<>>& Items() { return _items; }
    size_t Used() const;
    void SetQuota(size_t quota) { _quota = quota; }

private:
    std::map<std::string, std::string, std::less<>> _items;
    size_t _quota;
};

}  // namespace Engine

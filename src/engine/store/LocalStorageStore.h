#pragma once
// The key-value store the game saves into in a browser: the whole store is one item of the page's
// localStorage (a snapshot), so every write, and every Atomically call, is a single setItem that the
// browser keeps whole or not at all before it returns. That is the store's promise on this platform:
// a write that returned survives a reload or a closed tab, a write that threw (the quota used up, or
// storage refused) leaves the previous values in place. Reads go to the storage every time (a parse
// is kept only while the item is unchanged), so several store objects on one item see each other's
// writes at once. An item that is damaged is copied aside to a timestamped item next to it, logged,
// and the store starts fresh; an item from a newer build is refused rather than changed.
// Use from one thread; the storage must outlive the store.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/IBrowserStorage.h"
#include "engine/store/IKeyValueStore.h"
#include "engine/store/KindMismatchWarnings.h"

namespace Engine {

class LocalStorageStore final : public IKeyValueStore {
public:
    // The layout this build writes; the item's first line names it so later builds can migrate.
    static constexpr int FormatVersion = 1;

    // Opens the store kept in the item `name` of storage (e.g. "mergeway/progress"). Throws
    // StoreError when the storage cannot be read, the item was written in a newer format, or a
    // damaged item cannot be copied aside.
    LocalStorageStore(IBrowserStorage& storage, std::string name);

    int64_t GetInt(std::string_view key, int64_t defaultValue = 0) override;
    // Throws StoreError (StorageQuotaExceeded when the storage is full); the old value stays.
    void SetInt(std::string_view key, int64_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    // The writes inside are kept in memory and stored with one setItem when the outermost call
    // returns; inner calls keep what they started from, so an inner throw undoes its writes only.
    void Atomically(const std::function<void()>& writes) override;

    const std::string& Name() const { return _name; }
    // Where the last damaged item found was copied to; empty while none was found.
    const std::string& MovedAsideName() const { return _movedAsideName; }

private:
    using Value = std::variant<int64_t, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    // The entries as they stand: the pending ones inside Atomically, else the item's.
    const Entries& Current();
    void Load();
    void MoveAside(const std::string& item, const std::string& reason);
    void Change(std::string_view key, std::string_view what, const std::function<bool(Entries&)>& change);
    void Store(Entries entries, const std::string& what);
    std::string Describe(const std::string& what) const;

    IBrowserStorage& _storage;
    std::string _name;
    std::string _movedAsideName;
    // The item as last read or written (nothing: absent), and its entries.
    std::optional<std::string> _item;
    Entries _entries;
    // The writes of a running Atomically call on top of the entries it started from.
    std::optional<Entries> _pending;
    int _depth = 0;
    KindMismatchWarnings _warnings;
};

}  // namespace Engine

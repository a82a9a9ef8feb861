/*
 * Keeps a whole key-value map as one serialized item of an IBrowserStorage. Outside Atomically, an
 * operation starts with Load, which fetches the item but parses it only if its bytes differ from
 * those last seen. A write then changes a copy of the entries and passes it to Store, which adopts
 * the copy once SetItem has succeeded, so a failed write leaves the cached state alone. Inside
 * Atomically, reads and writes touch only _pending, and the outermost call stores the result once.
 */
#include "engine/store/LocalStorageStore.h"

#include <charconv>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/DamagedCopyName.h"

namespace Engine {

namespace {

// The item: a header line, then one record per key in key order,
//   KIND KEYLENGTH ':' KEY VALUELENGTH ':' VALUE '\n'
// where KIND is 'i' (VALUE in decimal) or 's' (VALUE as is). Lengths let keys and values hold any
// byte, newlines and colons included.
constexpr std::string_view kHeader = "mergeway-store ";

// Writes the length in front of the bytes: "score" becomes "5:score".
void AppendSized(std::string& out, std::string_view bytes) {
    out += std::to_string(bytes.size());
    out += ':';
    out += bytes;
}

// One entry, score = 42, in format 1 gives "mergeway-store 1\ni5:score2:42\n". The map is sorted,
// so equal entries always serialize to equal bytes.
template <typename Entries>
std::string Serialize(const Entries& entries, int version) {
    std::string out(kHeader);
    out += std::to_string(version);
    out += '\n';
    for (const auto& [key, value] : entries) {
        if (const int64_t* number = std::get_if<int64_t>(&value)) {
            out += 'i';
            AppendSized(out, key);
            AppendSized(out, std::to_string(*number));
        } else {
            out += 's';
            AppendSized(out, key);
            AppendSized(out, std::get<std::string>(value));
        }
        out += '\n';
    }
    return out;
}

// Reads the item from the front; every method answers false when the bytes are not what it expects.
class Reader {
public:
    explicit Reader(std::string_view text) : _rest(text) {}

    bool AtEnd() const { return _rest.empty(); }
    bool Literal(std::string_view expected) {
        if (!_rest.starts_with(expected))
            return false;
        _rest.remove_prefix(expected.size());
        return true;
    }
    bool Char(char& c) {
        if (_rest.empty())
            return false;
        c = _rest.front();
        _rest.remove_prefix(1);
        return true;
    }
    // Decimal digits only, no sign: a length or a version.
    bool Count(size_t& count) {
        size_t digits = 0;
        while (digits < _rest.size() && _rest[digits] >= '0' && _rest[digits] <= '9')
            ++digits;
        if (digits == 0 || digits > 12)
            return false;
        std::from_chars(_rest.data(), _rest.data() + digits, count);
        _rest.remove_prefix(digits);
        return true;
    }
    // The size is compared with what remains after the colon, so a cut-off item is refused instead
    // of read past its end. The result is a view into the text being read and must be copied to
    // outlive it.
    bool Sized(std::string_view& bytes) {
        size_t size = 0;
        if (!Count(size) || !Literal(":") || size > _rest.size())
            return false;
        bytes = _rest.substr(0, size);
        _rest.remove_prefix(size);
        return true;
    }

private:
    std::string_view _rest;
};

// The number must fill the whole text: "-5" passes, while "12x" and values outside int64_t are
// refused.
bool ParseInteger(std::string_view text, int64_t& value) {
    if (text.empty())
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

LocalStorageStore::LocalStorageStore(IBrowserStorage& storage, std::string name)
    : _storage(storage), _name(std::move(name)), _warnings("LocalStorageStore '" + _name + "'") {
    Load();
}

std::string LocalStorageStore::Describe(const std::string& what) const {
    return "LocalStorageStore '" + _name + "': cannot " + what;
}

// Brings _item and _entries in line with the storage. Parsing goes into a local map, so a throw on
// the way leaves both members as they were.
void LocalStorageStore::Load() {
    std::optional<std::string> item;
    try {
        item = _storage.GetItem(_name);
    } catch (const StoreError& error) {
        throw StoreError(Describe("read the item") + ": " + error.what());
    }
    // Also covers a first open with no item: both optionals are empty, and so are the entries.
    if (item == _item)
        return;
    if (!item) {
        _item.reset();
        _entries.clear();
        return;
    }

    Entries entries;
    std::string damage;
    Reader reader(*item);
    size_t version = 0;
    if (!reader.Literal(kHeader) || !reader.Count(version) || !reader.Literal("\n") || version == 0) {
        damage = "no store header";
    } else if (version > static_cast<size_t>(FormatVersion)) {
        // Thrown before anything is copied or written, so the newer item stays untouched.
        throw StoreError("LocalStorageStore '" + _name + "': written in format " + std::to_string(version) +
                         ", newer than this build's " + std::to_string(FormatVersion));
    }
    // Stops at the first damaged record. The good records before it are not kept either; they
    // survive only in the copy set aside.
    while (damage.empty() && !reader.AtEnd()) {
        char kind = 0;
        std::string_view key;
        std::string_view value;
        int64_t number = 0;
        if (!reader.Char(kind) || !reader.Sized(key) || !reader.Sized(value) || !reader.Literal("\n"))
            damage = "a record is cut short or malformed after " + std::to_string(entries.size()) + " keys";
        else if (kind == 'i' && !ParseInteger(value, number))
            damage = "key '" + std::string(key) + "' holds a broken integer";
        else if (kind != 'i' && kind != 's')
            damage = "key '" + std::string(key) + "' has an unknown kind";
        else if (entries.find(key) != entries.end())
            damage = "key '" + std::string(key) + "' appears twice";
        else if (kind == 'i')
            entries.emplace(std::string(key), number);
        else
            entries.emplace(std::string(key), std::string(value));
    }
    if (!damage.empty()) {
        // The damaged bytes are safe in the copy; a fresh item keeps the next open from copying them again.
        MoveAside(*item, damage);
        _entries.clear();
        const std::string fresh = Serialize(_entries, FormatVersion);
        try {
            _storage.SetItem(_name, fresh);
            _item = fresh;
        } catch (const StoreError& error) {
            Log::Warning(Describe("start a fresh item") + ": " + error.what() +
                         "; the next write replaces it");
            // Remembering the damaged bytes as the last seen item makes the next Load return early
            // with empty entries, instead of setting the same bytes aside again.
            _item = std::move(item);
        }
        return;
    }
    _item = std::move(item);
    _entries = std::move(entries);
}

// Must finish before the caller overwrites the item: if the copy cannot be written, the throw
// leaves the damaged original in place.
void LocalStorageStore::MoveAside(const std::string& item, const std::string& reason) {
    const std::string base = _name + DamagedCopySuffix();
    std::string target = base;
    // The suffix is exact only to the second, so a name already taken gets "-2", then "-3", and so
    // on.
    for (int n = 2; _storage.GetItem(target); ++n)
        target = base + "-" + std::to_string(n);
    try {
        _storage.SetItem(target, item);
    } catch (const StoreError& error) {
        throw StoreError("LocalStorageStore '" + _name + "' is damaged (" + reason +
                         ") and cannot be copied to '" + target + "': " + error.what());
    }
    _movedAsideName = target;
    Log::Error("LocalStorageStore: '" + _name + "' is damaged (" + reason + "); copied it to '" + target +
               "' and started a fresh store");
}

// The reference is good only until the next load or write, so callers look up their key and copy
// the value out at once.
const LocalStorageStore::Entries& LocalStorageStore::Current() {
    if (_pending)
        return *_pending;
    Load();
    return _entries;
}

// StorageQuotaExceeded derives from StoreError, so it is caught first and rethrown as its own
// type; otherwise callers could not tell a full storage from other refusals.
void LocalStorageStore::Store(Entries entries, const std::string& what) {
    std::string item = Serialize(entries, FormatVersion);
    try {
        _storage.SetItem(_name, item);
    } catch (const StorageQuotaExceeded& error) {
        throw StorageQuotaExceeded(Describe(what) + ": the browser's storage for this page is full (" +
                                   error.what() + ")");
    } catch (const StoreError& error) {
        throw StoreError(Describe(what) + ": " + error.what());
    }
    _item = std::move(item);
    _entries = std::move(entries);
}

// The callback answers whether it changed anything; false skips the store. While a batch is
// pending the answer is not needed, because the batch is stored as a whole later.
void LocalStorageStore::Change(std::string_view key, std::string_view what,
                               const std::function<bool(Entries&)>& change) {
    if (_pending) {
        change(*_pending);
        return;
    }
    // A write replaces the whole item, so it must start from the current one, or it would drop
    // keys stored through another store object.
    Load();
    Entries next = _entries;
    if (!change(next))
        return;
    Store(std::move(next), std::string(what) + " key '" + std::string(key) + "'");
}

int64_t LocalStorageStore::GetInt(std::string_view key, int64_t defaultValue) {
    const Entries& entries = Current();
    auto it = entries.find(key);
    if (it == entries.end())
        return defaultValue;
    if (const int64_t* value = std::get_if<int64_t>(&it->second))
        return *value;
    _warnings.Report(key, "an integer");
    return defaultValue;
}

void LocalStorageStore::SetInt(std::string_view key, int64_t value) {
    Change(key, "write", [&](Entries& entries) {
        entries.insert_or_assign(std::string(key), value);
        return true;
    });
}

std::string LocalStorageStore::GetString(std::string_view key, std::string_view defaultValue) {
    const Entries& entries = Current();
    auto it = entries.find(key);
    if (it == entries.end())
        return std::string(defaultValue);
    if (const std::string* value = std::get_if<std::string>(&it->second))
        return *value;
    _warnings.Report(key, "a text");
    return std::string(defaultValue);
}

void LocalStorageStore::SetString(std::string_view key, std::string_view value) {
    Change(key, "write", [&](Entries& entries) {
        entries.insert_or_assign(std::string(key), std::string(value));
        return true;
    });
}

bool LocalStorageStore::HasKey(std::string_view key) {
    const Entries& entries = Current();
    return entries.find(key) != entries.end();
}

// An absent key answers false, so no setItem is spent on it.
void LocalStorageStore::DeleteKey(std::string_view key) {
    Change(key, "delete", [&](Entries& entries) {
        auto it = entries.find(key);
        if (it == entries.end())
            return false;
        entries.erase(it);
        return true;
    });
}

// If an outer call sets a = 1 and an inner one sets b = 2 and throws, _pending goes back to a = 1
// alone. Should the outer callback catch that exception, a = 1 is still committed.
void LocalStorageStore::Atomically(const std::function<void()>& writes) {
    if (_depth > 0) {
        Entries before = *_pending;
        ++_depth;
        try {
            writes();
        } catch (...) {
            --_depth;
            _pending = std::move(before);
            throw;
        }
        --_depth;
        return;
    }

    Load();
    _pending = _entries;
    ++_depth;
    try {
        writes();
    } catch (...) {
        --_depth;
        _pending.reset();
        throw;
    }
    --_depth;
    Entries entries = std::move(*_pending);
    // Cleared before storing, so if Store throws, the object is already out of the batch and reads
    // see the entries from before it.
    _pending.reset();
    Store(std::move(entries), "commit the writes of one Atomically call");
}

}  // namespace Engine

#pragma once
// The persistent key-value store the game saves its progress in: integers and texts by key.
// Every write is durable when the call returns and every read goes to the store itself, so a value
// written through one store object is seen at once by every other reader of the same data.
// A key holds one kind at a time; writing the other kind replaces it. Several writes that belong to
// one event go through Atomically, so a killed process or a failed write never keeps half of them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class IKeyValueStore {
public:
    virtual ~IKeyValueStore() = default;

    // A key that is absent, or holds a text, reads as defaultValue.
    virtual int64_t GetInt(std::string_view key, int64_t defaultValue = 0) = 0;
    // Throws StoreError when the value could not be stored.
    virtual void SetInt(std::string_view key, int64_t value) = 0;
    // A key that is absent, or holds an integer, reads as defaultValue.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") = 0;
    // Throws StoreError when the value could not be stored.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // True when the key holds a value of either kind.
    virtual bool HasKey(std::string_view key) = 0;
    // Removing an absent key does nothing. Throws StoreError when the removal could not be stored.
    virtual void DeleteKey(std::string_view key) = 0;

    // Runs writes; every SetInt, SetString and DeleteKey made through this store inside it is committed
    // together when it returns, or none of them when it throws (the exception propagates). Reads inside
    // see the pending writes. A call inside another joins it: an inner throw undoes the inner writes
    // only, and nothing is durable before the outermost call returns. Throws StoreError when the writes
    // could not be committed; nothing of them is kept then.
    virtual void Atomically(const std::function<void()>& writes) = 0;
};

}  // namespace Engine

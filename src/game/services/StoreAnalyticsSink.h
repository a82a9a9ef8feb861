#pragma once
// Analytics rows in a key-value store, for builds without SQLite (the web, where the store is an item
// of the browser's storage): at most `capacity` rows, the oldest dropped first to make room, with the
// number dropped kept beside them. Each append is one Atomically call, so a row and its bookkeeping
// are kept together or not at all. Keys: "First" and "Next" (the numbers of the oldest row kept and of
// the next one), "Row.N" (row N as its JSON form), "Dropped".

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/store/IKeyValueStore.h"

#include "game/services/IAnalyticsSink.h"

namespace Services {

class StoreAnalyticsSink final : public IAnalyticsSink {
public:
    // Enough for many sessions of play; at about 200 bytes a row, 200 KB of the site's storage.
    static constexpr size_t DefaultCapacity = 1000;

    // `store` must outlive the sink; it should hold nothing else. Throws std::invalid_argument for a
    // capacity of 0.
    explicit StoreAnalyticsSink(Engine::IKeyValueStore& store, size_t capacity = DefaultCapacity);

    // Throws AnalyticsError when the store refuses the row (its StoreError's text included).
    void Append(const AnalyticsRow& row) override;
    // Throws AnalyticsError naming the key of a row that is not a row's JSON form.
    std::vector<AnalyticsRow> ReadAll() const override;

    // Rows dropped to keep within the capacity, over the store's whole life.
    int64_t DroppedRows() const;
    size_t Capacity() const { return _capacity; }

private:
    Engine::IKeyValueStore& _store;
    size_t _capacity;
};

}  // namespace Services

/*
 * Keeps analytics rows in a key-value store as a numbered queue: Append writes at the Next end and
 * deletes at the First end, and ReadAll walks the numbers between them. The rows kept are those
 * from First up to but not including Next, so the counters and the row texts have to change
 * together.
 */
#include "game/services/StoreAnalyticsSink.h"

#include <stdexcept>
#include <string>

#include "engine/store/StoreError.h"

namespace Services {

namespace {

constexpr const char* kFirst = "First";
constexpr const char* kNext = "Next";
constexpr const char* kDropped = "Dropped";

std::string RowKey(int64_t number) {
    return "Row." + std::to_string(number);
}

}  // namespace

StoreAnalyticsSink::StoreAnalyticsSink(Engine::IKeyValueStore& store, size_t capacity)
    : _store(store), _capacity(capacity) {
    if (_capacity == 0)
        throw std::invalid_argument("analytics: a sink that keeps no rows");
}

void StoreAnalyticsSink::Append(const AnalyticsRow& row) {
    // A text that is not UTF-8 (a level name read from a damaged file) is kept with replacement
    // characters rather than refused.
    const std::string json = row.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    try {
        _store.Atomically([&] {
            int64_t first = _store.GetInt(kFirst, 0);
            const int64_t next = _store.GetInt(kNext, 0);
            _store.SetString(RowKey(next), json);
            _store.SetInt(kNext, next + 1);
            int64_t dropped = 0;
            // With a capacity of 3, First 0 and Next 3, the new row is number 3; 3 + 1 - 0 is 4,
            // so row 0 goes and First becomes 1. The loop turns more than once when the store was
            // filled under a larger capacity.
            while (next + 1 - first > static_cast<int64_t>(_capacity)) {
                _store.DeleteKey(RowKey(first));
                ++first;
                ++dropped;
            }
            if (dropped > 0) {
                _store.SetInt(kFirst, first);
                _store.SetInt(kDropped, _store.GetInt(kDropped, 0) + dropped);
            }
        });
    } catch (const Engine::StoreError& error) {
        throw AnalyticsError(std::string("a report could not be stored: ") + error.what());
    }
}

std::vector<AnalyticsRow> StoreAnalyticsSink::ReadAll() const {
    std::vector<AnalyticsRow> rows;
    const int64_t next = _store.GetInt(kNext, 0);
    // A new store reads both counters as 0, so the loop does not run and the result is empty.
    for (int64_t number = _store.GetInt(kFirst, 0); number < next; ++number) {
        const std::string key = RowKey(number);
        try {
            rows.push_back(AnalyticsRow::FromJson(nlohmann::json::parse(_store.GetString(key))));
        } catch (const std::exception& error) {
            throw AnalyticsError("analytics: '" + key + "' is not a report: " + error.what());
        }
    }
    return rows;
}

int64_t StoreAnalyticsSink::DroppedRows() const {
    return _store.GetInt(kDropped, 0);
}

}  // namespace Services

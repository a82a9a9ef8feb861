#pragma once
// Where the local SDK keeps its analytics rows: analytics.db natively (AnalyticsStore), a bounded list
// in the browser's storage on the web (StoreAnalyticsSink). OpenAnalyticsSink picks the one this build
// has.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "game/services/AnalyticsRow.h"

namespace Services {

// A row that could not be kept, or rows that could not be read; names the file or item.
class AnalyticsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;

    // Keeps the row before it returns. Throws AnalyticsError when it could not (nothing of it is kept).
    virtual void Append(const AnalyticsRow& row) = 0;
    // Every row kept, oldest first.
    virtual std::vector<AnalyticsRow> ReadAll() const = 0;
};

// The build's sink for the game: natively analytics.db in dataDirectory (created when absent); on the
// web the localStorage item "mergeway/analytics" (a page has no data directory). Throws
// AnalyticsError when it cannot be opened.
std::unique_ptr<IAnalyticsSink> OpenAnalyticsSink(const std::filesystem::path& dataDirectory);

}  // namespace Services

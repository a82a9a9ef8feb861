#pragma once
// The analytics rows gathered per level, for `mergeway-tool analytics --summary`: how often a level
// (by tag and level number) was started, completed and restarted, how many of its stages were skipped
// with a rewarded video watched to the end, and how many interstitials it showed.

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/services/AnalyticsRow.h"

namespace Services {

struct AnalyticsSummaryLine {
    std::string tag;
    std::optional<int64_t> level;
    int64_t starts = 0;
    int64_t completions = 0;
    int64_t restarts = 0;
    int64_t skips = 0;
    int64_t interstitials = 0;

    bool operator==(const AnalyticsSummaryLine&) const = default;
};

// Gathers rows one at a time, so that a file is summed up without holding its rows; each row finds
// its line by lookup, whatever the number of levels.
class AnalyticsSummarizer {
public:
    void Add(const AnalyticsRow& row);
    // One line per tag and level, in the order they first appeared.
    const std::vector<AnalyticsSummaryLine>& Lines() const { return _lines; }

private:
    AnalyticsSummaryLine& LineOf(const AnalyticsRow& row);

    std::vector<AnalyticsSummaryLine> _lines;
    std::map<std::pair<std::string, std::optional<int64_t>>, size_t> _index;
};

// One line per tag and level, in the order they first appear.
std::vector<AnalyticsSummaryLine> SummarizeAnalytics(const std::vector<AnalyticsRow>& rows);
// The lines as a table with a header row.
void PrintAnalyticsSummary(const std::vector<AnalyticsSummaryLine>& lines, std::ostream& out);

}  // namespace Services

/*
 * Folds analytics rows into one line of counters per tag and level, then prints the lines as a
 * fixed-width table. Add picks the counter from the row's event, and LineOf finds or creates the
 * line it belongs to.
 */
#include "game/services/AnalyticsSummary.h"

#include <iomanip>

#include "game/services/BrevokApp.h"

namespace Services {

AnalyticsSummaryLine& AnalyticsSummarizer::LineOf(const AnalyticsRow& row) {
    // The size before the push is the new line's position; for a known pair try_emplace keeps the
    // stored one. Positions stay right when the vector reallocates, but the returned reference
    // holds only until another line is added.
    auto [found, added] = _index.try_emplace({row.tag, row.level}, _lines.size());
    if (added)
        _lines.push_back({row.tag, row.level});
    return _lines[found->second];
}

void AnalyticsSummarizer::Add(const AnalyticsRow& row) {
    // LineOf runs only after a match, so a row that counts for nothing adds no empty line.
    if (row.event == "levelStarted")
        ++LineOf(row).starts;
    else if (row.event == "levelCompleted")
        ++LineOf(row).completions;
    else if (row.event == "levelRestarted")
        ++LineOf(row).restarts;
    else if (row.event == "adShown" && row.info == "interstitial")
        ++LineOf(row).interstitials;
    else if (row.event == "adShown" && row.place == BrevokApp::AD_REWARDED_SKIP &&
             row.info == "rewarded watched")
        ++LineOf(row).skips;
}

std::vector<AnalyticsSummaryLine> SummarizeAnalytics(const std::vector<AnalyticsRow>& rows) {
    AnalyticsSummarizer summarizer;
    for (const AnalyticsRow& row : rows)
        summarizer.Add(row);
    return summarizer.Lines();
}

void PrintAnalyticsSummary(const std::vector<AnalyticsSummaryLine>& lines, std::ostream& out) {
    out << std::left << std::setw(14) << "tag" << std::right << std::setw(7) << "level" << std::setw(8)
        << "starts" << std::setw(13) << "completions" << std::setw(10) << "restarts" << std::setw(7)
        << "skips" << std::setw(15) << "interstitials"
        << "\n";
    for (const AnalyticsSummaryLine& line : lines) {
        // setw covers one output only, so each column repeats it, with the header's widths.
        out << std::left << std::setw(14) << (line.tag.empty() ? "-" : line.tag) << std::right << std::setw(7)
            << (line.level ? std::to_string(*line.level) : "-") << std::setw(8) << line.starts
            << std::setw(13) << line.completions << std::setw(10) << line.restarts << std::setw(7)
            << line.skips << std::setw(15) << line.interstitials << "\n";
    }
}

}  // namespace Services

/*
 * Counts report rows into one line per tag and level, then prints the lines as a fixed-width
 * table. A row raises at most one counter, and rows of other kinds are passed over.
 */
#include "game/services/AnalyticsSummary.h"

#include <iomanip>

#include "game/services/BrevokApp.h"

namespace Services {

std::vector<AnalyticsSummaryLine> SummarizeAnalytics(const std::vector<AnalyticsRow>& rows) {
    std::vector<AnalyticsSummaryLine> lines;
    // Finds the row's line or adds one at the end, which keeps first-appearance order. Two missing
    // levels compare equal, so rows without a level share a line per tag. The reference is good
    // only until the next push_back, so it is used at once.
    auto lineOf = [&lines](const AnalyticsRow& row) -> AnalyticsSummaryLine& {
        for (AnalyticsSummaryLine& line : lines)
            if (line.tag == row.tag && line.level == row.level)
                return line;
        lines.push_back({row.tag, row.level});
        return lines.back();
    };
    for (const AnalyticsRow& row : rows) {
        // lineOf runs only inside a matching branch, so a level with nothing but stageStarted rows
        // gets no line.
        if (row.event == "levelStarted")
            ++lineOf(row).starts;
        else if (row.event == "levelCompleted")
            ++lineOf(row).completions;
        else if (row.event == "levelRestarted")
            ++lineOf(row).restarts;
        else if (row.event == "adShown" && row.info == "interstitial")
            ++lineOf(row).interstitials;
        else if (row.event == "adShown" && row.place == BrevokApp::AD_REWARDED_SKIP &&
                 row.info == "rewarded watched")
            ++lineOf(row).skips;
    }
    return lines;
}

void PrintAnalyticsSummary(const std::vector<AnalyticsSummaryLine>& lines, std::ostream& out) {
    // setw covers one output only, so each cell sets its own width. Header and rows must use the
    // same widths: 14, 7, 8, 13, 10, 7 and 15, 74 characters in all.
    out << std::left << std::setw(14) << "tag" << std::right << std::setw(7) << "level" << std::setw(8)
        << "starts" << std::setw(13) << "completions" << std::setw(10) << "restarts" << std::setw(7)
        << "skips" << std::setw(15) << "interstitials"
        << "\n";
    for (const AnalyticsSummaryLine& line : lines) {
        // A tag longer than 14 characters is not cut; it pushes the rest of its row to the right.
        out << std::left << std::setw(14) << (line.tag.empty() ? "-" : line.tag) << std::right << std::setw(7)
            << (line.level ? std::to_string(*line.level) : "-") << std::setw(8) << line.starts
            << std::setw(13) << line.completions << std::setw(10) << line.restarts << std::setw(7)
            << line.skips << std::setw(15) << line.interstitials << "\n";
    }
}

}  // namespace Services

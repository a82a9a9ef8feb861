// mergeway-tool analytics: prints what the local SDK recorded in analytics.db of a data directory,
// row by row as JSON lines or gathered per level.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "game/services/AnalyticsStore.h"
#include "game/services/AnalyticsSummary.h"
#include "game/services/DataDirectory.h"

namespace Tool {

namespace {

constexpr const char* kHelp =
    R"(Usage: mergeway-tool analytics [--data-dir DIR] [--summary]

Prints the analytics the game's local SDK recorded in DIR/analytics.db (default data directory:
$XDG_DATA_HOME/mergeway, else ~/.local/share/mergeway, as the game's --data-dir). The file is
opened for reading only, also while the game is writing it.

Without --summary: one JSON line per report, oldest first, members in this order:
  {"time":"2026-12-24T08:03:57.123Z","event":"levelStarted","tag":"DefaultLevel","level":12,
   "stage":null,"score":0,"info":"Lock Level_Lock","place":null}
  time    when it was recorded (UTC)
  event   levelStarted, levelCompleted, levelRestarted, stageStarted, stageCompleted,
          rewardedOffer (a bonus video offered; info: the pack's theme), adShown (an advertisement
          closed; info: "interstitial", "rewarded watched" or "rewarded closed early"),
          rateApp (score: the rating, 0 when closed without one), supportPage
  tag     "DefaultLevel", or "BonusLevel" inside a bonus pack
  level   the analytics level number (for stage and advertisement rows: that of the last level row)
  stage   the stage index (0 first) of stage rows
  score   the reported score
  info    the level type and name ("Lock Level_Lock"; in a pack "Default Pack_Nebula / Level_N")
  place   the advertisement place (ad_interstitial_afterWin, ad_interstitial_afterRestart,
          ad_rewarded_skip, ad_rewarded_bonus_level)
A member a report does not carry is null.

With --summary: a table with one line per tag and level, in the order they were first reported:
starts, completions, restarts, skips (stages skipped with a video watched to the end) and
interstitials shown.

Only the game's analytics file is read: a file whose `reports` is not the game's table (a view, a
virtual table, other columns) is refused whole. A row the game could not have written (a text that
is not UTF-8 or longer than 4096 bytes, a value of the wrong kind, no time or event) is refused by
its id on stderr, and the rows after it are still printed. At most 10,000,000 rows are read.

Exit status: 0 success; 2 bad usage, no data directory, an analytics file that is missing, cannot be
read or is not the game's, more rows than the limit, or a row refused.
)";

// Rejects a run with one return statement: the reason and a pointer to --help go to stderr, and
// the caller passes the 2 on as its exit status.
int Usage(const std::string& message) {
    std::cerr << "mergeway-tool analytics: " << message << "\nTry 'mergeway-tool analytics --help'.\n";
    return 2;
}

}  // namespace

// Reads the arguments, settles the data directory, then lets the store hand over rows through two
// callbacks, one for accepted rows and one for refused ones. Status 2 covers bad usage, a store
// error, a refused row and output that could not be written.
int RunAnalytics(const std::vector<std::string>& args) {
    std::optional<std::filesystem::path> dataDir;
    bool summary = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        }
        if (arg == "--summary") {
            summary = true;
        } else if (arg == "--data-dir") {
            // An empty value is turned away like a missing one, so `--data-dir ""` ends here
            // instead of passing an empty path on as the folder.
            if (i + 1 >= args.size() || args[i + 1].empty())
                return Usage("--data-dir needs a folder");
            // Stepping i over the value keeps the loop from reading the folder as an unknown
            // argument. If the option is repeated, the last folder wins.
            dataDir = args[++i];
        } else {
            return Usage("unknown argument '" + arg + "'");
        }
    }
    std::optional<std::filesystem::path> folder = Services::ResolveDataDirectory(dataDir);
    if (!folder)
        return Usage("no data directory: set HOME or XDG_DATA_HOME, or pass --data-dir");

    // Rows the game could not have written are named on stderr, the others still printed.
    constexpr int kRefusalsShown = 20;
    // Counts every refusal, printed or not, because both the closing line and the exit status
    // depend on the full number.
    int64_t refusals = 0;
    // The counter is captured by reference, so the total reaches this function even if the
    // callback is copied on its way. Incrementing before the comparison shows refusals 1 to 20 and
    // silences number 21 onwards.
    auto refuse = [&refusals](int64_t id, const std::string& why) {
        if (++refusals <= kRefusalsShown)
            std::cerr << "mergeway-tool analytics: row id " << id << " refused: " << why << "\n";
    };
    try {
        // Opened inside the try, so an Error thrown while opening ends in the same message and
        // status as one thrown while reading.
        const Services::AnalyticsStore store(*folder / Services::AnalyticsStore::FileName,
                                             Services::AnalyticsStore::Mode::ReadOnly);
        // The table needs the whole read first, so an Error midway prints no part of it. The JSON
        // branch writes each row as it arrives, and the rows before an Error stay printed.
        if (summary) {
            Services::AnalyticsSummarizer summarizer;
            store.Read([&summarizer](const Services::AnalyticsRow& row) { summarizer.Add(row); }, refuse);
            Services::PrintAnalyticsSummary(summarizer.Lines(), std::cout);
        } else {
            store.Read([](const Services::AnalyticsRow& row) { std::cout << row.ToJson().dump() << "\n"; },
                       refuse);
        }
    } catch (const Services::AnalyticsStore::Error& error) {
        // Rows already written are pushed out first, so on a shared terminal they appear ahead of
        // the error that cut them short.
        std::cout.flush();
        std::cerr << "mergeway-tool analytics: " << error.what() << "\n";
        return 2;
    }
    // With 25 refusals, 20 were named above and this line reports the other 5.
    if (refusals > kRefusalsShown)
        std::cerr << "mergeway-tool analytics: " << refusals - kRefusalsShown << " more rows refused\n";
    // Flushing before the stream is tested makes a failed write of buffered text, such as on a
    // full disk, show up in the status below.
    std::cout.flush();
    if (refusals > 0)
        return 2;
    // A stream in a failed state means the output is incomplete, so the run does not count as a
    // success even though each row was read.
    return std::cout ? 0 : 2;
}

}  // namespace Tool

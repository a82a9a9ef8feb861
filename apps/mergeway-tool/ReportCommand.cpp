// mergeway-tool report: an HTML page on how a content folder plays, for the designers: the difficulty
// measures level by level, the obstacle kinds by group, the outliers, and with --analytics what
// players did on each level.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

#include "ReportModel.h"
#include "ReportPage.h"

namespace Tool {

namespace {

// The figures in this text are written by hand: the defaults of --explore-states, --random-players
// and --jobs repeat what RunReport sets, and the outlier, breather and session limits repeat
// constants in FindOutliers and AddAnalytics. A change there needs the same change here.
constexpr const char* kHelp =
    R"(Usage: mergeway-tool report FOLDER --out DIR [--analytics DIR...] [--explore-states N]
                           [--random-players N] [--random-swipes N] [--random-seed S] [--jobs N]

Writes DIR/index.html: one page, its CSS and SVG plots inline (it opens without a network), on how
the content under FOLDER plays.

FOLDER is an assets folder (config/levels.json, levels/, packs/): the levels are taken in the order
of the ordinary groups, with the special levels set in at the mean of specialLevelIn, and the bonus
packs' levels after them. A folder without config/levels.json is read as every level file under it,
in path order, as one group.

The page holds:
  - the difficulty curve, level by level, for each measure of mergeway-tool solve --help (minSwipes,
    deadShare, randomWin, optimalFirstMoves, reachable) of the level's hardest stage, with the
    group starts, breathers (a level two or more swipes below the median of its neighbours),
    special levels, bosses and tutorials marked;
  - each obstacle kind's share of every group's obstacle pieces;
  - the outliers: ordinary levels 0.3 or more from the median of up to three neighbours each side
    in their group in randomWin or deadShare, or 4 or more swipes in minSwipes (breathers are not
    listed for being easier);
  - a table of every level.
Merge-target stages are solved, not measured (their drops are random).

Options:
  --out DIR            the folder to write index.html into (made when missing)
  --analytics DIR...   one or more data folders holding analytics.db, or folders of collected
                       analytics files (*.db): per level the starts, completion rate, restarts,
                       skips, undo and hint use, and the sessions that ended there (an hour
                       without a row ends a session). Rows are set to a level by its name.
  --explore-states N   the most boards explored per stage for the measures (default 20000)
  --random-players N   random players per stage (default 200)
  --random-swipes N    swipes each random player may make (default 60)
  --random-seed S      the seed of the random players' choices (default 1)
  --jobs N             level files measured at once (default 4, 1 to 64)

Output: one JSON line on stdout: {"report":"DIR/index.html","levels":n,"outliers":k,"ms":t}

Exit status: 0 written; 2 bad usage, a folder or file that cannot be read (content or analytics),
or a page that cannot be written.
)";

// Gives back the exit status, so that a caller can end with one return statement. The message goes
// to stderr, which leaves stdout to the JSON line alone.
int Usage(const std::string& message) {
    std::cerr << "mergeway-tool report: " << message << "\nTry 'mergeway-tool report --help'.\n";
    return 2;
}

// Reads the whole text as one number from low to high, both included. On failure value is left as
// it was, so a default set before the call survives.
template <typename Number>
bool Parse(const std::string& text, Number& value, Number low, Number high) {
    Number parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character it can't use, so the end test is what refuses "12x".
    // A number too large for the type comes back as an error, and so does "-1" for an unsigned
    // type.
    if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

}  // namespace

// Goes through the arguments first and touches no file until they all hold. Then the content is
// loaded, players' counts are added, outliers are found and the page is written, each step working
// on the model the one before it left.
int RunReport(const std::vector<std::string>& args) {
    std::filesystem::path folder, out;
    std::vector<std::filesystem::path> analytics;
    bool withAnalytics = false;
    CoreMechanic::Solver::DifficultyOptions difficulty;
    // These two replace the defaults of DifficultyOptions. randomSwipes and randomSeed keep the
    // values the struct gives them unless an option sets them.
    difficulty.maxStates = 20'000;
    difficulty.randomPlayers = 200;
    int jobs = 4;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        }
        // rfind with position 0 looks only at the start of the word, so this is a prefix test. A
        // word without the two dashes is taken as FOLDER.
        if (arg.rfind("--", 0) != 0) {
            if (!folder.empty())
                return Usage("one FOLDER only ('" + arg + "' is a second)");
            folder = arg;
            continue;
        }
        if (arg == "--analytics") {
            withAnalytics = true;
            // Takes every word up to the next one that starts with "--", so a FOLDER written
            // straight after the data folders would be read as one of them. In "--analytics a b
            // --out d content", a and b are data folders, d is the output and content is FOLDER.
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                analytics.emplace_back(args[++i]);
            // Looks at the folders gathered so far, over all uses of the option, since repeated
            // uses add to the same list.
            if (analytics.empty())
                return Usage("--analytics needs one or more folders");
            continue;
        }
        // From here on each option takes exactly one value. An option given twice keeps its last
        // value.
        if (i + 1 >= args.size())
            return Usage(arg + " needs a value");
        const std::string& value = args[++i];
        bool good = true;
        if (arg == "--out") {
            out = value;
            good = !value.empty();
        } else if (arg == "--explore-states")
            good = Parse<int64_t>(value, difficulty.maxStates, 1, 100'000'000);
        else if (arg == "--random-players")
            good = Parse<int32_t>(value, difficulty.randomPlayers, 0, 1'000'000);
        else if (arg == "--random-swipes")
            good = Parse<int32_t>(value, difficulty.randomSwipes, 1, 100'000);
        else if (arg == "--random-seed")
            good = Parse<uint64_t>(value, difficulty.randomSeed, 0, UINT64_MAX);
        else if (arg == "--jobs")
            good = Parse<int>(value, jobs, 1, 64);
        else
            return Usage("unknown option '" + arg + "'");
        // One test serves all the options above: each branch only sets good, and the message names
        // both the option and the refused text.
        if (!good)
            return Usage(arg + ": '" + value + "' is not an allowed value");
    }
    if (folder.empty())
        return Usage("FOLDER is required");
    if (out.empty())
        return Usage("--out DIR is required");

    // A steady clock, so that a change of the system time during a long run can't bend the figure.
    // It starts after the arguments are read and so covers loading, solving and writing.
    const auto start = std::chrono::steady_clock::now();
    // The log is off only while content and analytics are read. Both ways out of the try block,
    // the catch and the normal path, have to switch it on again.
    Engine::Log::SetEnabled(false);
    Report::Model model;
    try {
        model = Report::LoadContent(folder, difficulty, jobs);
        // Must follow LoadContent, because the rows are matched against the names of the levels
        // already in the model.
        if (withAnalytics)
            Report::AddAnalytics(model, analytics);
    } catch (const std::exception& error) {
        Engine::Log::SetEnabled(true);
        std::cerr << "mergeway-tool report: " << error.what() << "\n";
        return 2;
    }
    Engine::Log::SetEnabled(true);
    // Also sets the breather flags, which the plots and tables read, so it has to run before
    // WritePage.
    Report::FindOutliers(model);

    std::error_code error;
    // A folder that already exists is no error here. A failure is kept in error and tested
    // together with the opened stream below, so both cases give one message.
    std::filesystem::create_directories(out, error);
    const std::filesystem::path page = out / "index.html";
    std::ofstream file(page, std::ios::binary | std::ios::trunc);
    if (error || !file)
        return Usage("cannot write " + page.string());
    Report::WritePage(model, file);
    // Closing flushes what is still buffered, so a full disk may show only here. The stream is
    // therefore tested after close and not straight after WritePage.
    file.close();
    if (!file) {
        std::cerr << "mergeway-tool report: cannot write " << page << "\n";
        return 2;
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    // ordered_json keeps the keys in the order written, as the help text shows them, where the
    // plain json type would sort them. dump also escapes the path, for example the backslashes of
    // a Windows path.
    std::cout << nlohmann::ordered_json{{"report", page.string()},
                                        {"levels", model.levels.size()},
                                        {"outliers", model.outliers.size()},
                                        {"ms", ms}}
                     .dump()
              << "\n";
    return std::cout ? 0 : 2;
}

}  // namespace Tool

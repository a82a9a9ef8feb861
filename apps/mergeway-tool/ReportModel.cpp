/*
 * Turns a content folder into the model the page is drawn from, in three passes. LoadContent reads
 * the level files into Source records in playing order, measures them on several threads and moves
 * their entries into the model. AddAnalytics replays each analytics file row by row and adds
 * counts to the levels it finds by name. FindOutliers compares each ordinary level with its
 * neighbours. LoadContent has to come first, and the levels must keep their places afterwards,
 * because the outliers refer to them by index.
 */
#include "ReportModel.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "game/core/solver/ContentCheck.h"
#include "game/services/AnalyticsStore.h"
#include "game/services/BrevokApp.h"

namespace Tool::Report {

namespace fs = std::filesystem;
using CoreMechanic::Solver::ContentCheck;
using Json = nlohmann::json;

namespace {

// Parsing runs with exceptions off, so broken syntax gives a discarded value. That and a top level
// that isn't an object end in the same ReportError, which names the file; a bare JSON exception
// would not.
Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in)
        throw ReportError(file.string() + ": cannot be read");
    Json json = Json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw ReportError(file.string() + ": not a JSON object");
    return json;
}

// Keeps the path beside the entry while loading, because Measure has to open the file again. Only
// the entry goes into the model.
struct Source {
    fs::path file;
    LevelEntry entry;
};

// Fills in what the JSON tells without solving anything. Fields read with value() may be missing
// and get a default, while a missing "stages" throws, which LoadContent turns into a ReportError.
// The name is the file name without its extension, and AddAnalytics matches rows against it.
LevelEntry Describe(const fs::path& file, const Json& level) {
    LevelEntry entry;
    entry.name = file.stem().string();
    entry.kind = level.value("levelType", std::string("Default"));
    // A first answer from the level type. Sequence sets it to true for the levels of defaultLevels
    // and Packs sets it to false; special levels and folders without a configuration keep this
    // value.
    entry.ordinary = entry.kind == "Default";
    const Json& stages = level.at("stages");
    entry.stages = static_cast<int>(stages.size());
    for (const Json& stage : stages) {
        if (stage.value("tutorialNeeded", false))
            entry.tutorial = true;
        for (const Json& entity : stage.value("entities", Json::array())) {
            const std::string type = entity.value("type", std::string());
            // Blocks and empty cells are not obstacles. Pieces add up over the stages: two Walls
            // in one stage and one in the next give obstacles["Wall"] = 3.
            if (type != "Block" && type != "None" && !type.empty())
                ++entry.obstacles[type];
        }
    }
    return entry;
}

// Solves and measures every stage of the file; the level's figures are those of its hardest stage.
void Measure(Source& source, const CoreMechanic::Solver::DifficultyOptions& difficulty) {
    LevelEntry& entry = source.entry;
    // The first measured stage replaces the defaults instead of being compared with them.
    // optimalFirstMoves starts at 0, so a plain minimum would stay 0 for stages with 3 and 2; this
    // way it becomes 3 and then 2.
    bool first = true;
    for (const auto& check : ContentCheck::CheckFile(source.file, {}, &difficulty)) {
        if (check.skipped || !check.result.solvable) {
            // Only a stage that was tried and has no solution marks the level unsolved, and the
            // mark stays whatever later stages give. A skipped stage leaves it alone.
            entry.unsolved = entry.unsolved || !check.skipped;
            continue;
        }
        // Taken before the test for measures, so that a stage which is solved but not measured
        // still counts towards the swipes.
        entry.minSwipes = std::max(entry.minSwipes, static_cast<int>(check.result.swipes.size()));
        if (!check.difficulty)
            continue;
        const auto& measured = *check.difficulty;
        // Each measure keeps its own worst value, so the figures may come from different stages.
        // Stages with a dead share of 0.2 and 0.1 and a random win of 0.5 and 0.3 give 0.2 and
        // 0.3.
        entry.deadShare = first ? measured.deadShare : std::max(entry.deadShare, measured.deadShare);
        entry.randomWin = first ? measured.randomWin : std::min(entry.randomWin, measured.randomWin);
        entry.optimalFirstMoves = first ? measured.optimalFirstMoves
                                        : std::min(entry.optimalFirstMoves, measured.optimalFirstMoves);
        // The one measure that is summed over the stages and not taken from the worst of them.
        entry.reachable += measured.reachable;
        entry.measured = true;
        first = false;
    }
}

void MeasureAll(std::vector<Source>& sources, const CoreMechanic::Solver::DifficultyOptions& difficulty,
                int jobs) {
    // Hands out each index once, so a Source is touched by one thread only and the list needs no
    // lock. Results are written in place, so the order in which threads finish doesn't matter.
    std::atomic<size_t> next{0};
    std::mutex failure;
    std::string error;
    auto work = [&] {
        for (size_t i = next++; i < sources.size(); i = next++) {
            // An exception that leaves a thread's function ends the whole program, so it's caught
            // here. The first failure is kept, and the other files are still measured before it is
            // reported.
            try {
                Measure(sources[i], difficulty);
            } catch (const std::exception& e) {
                const std::lock_guard lock(failure);
                if (error.empty())
                    error = sources[i].file.string() + ": " + e.what();
            }
        }
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works too: 4 jobs make three threads, and 1 job
    // makes none.
    for (int i = 1; i < jobs; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    // Read without the lock, which is sound only because every thread has been joined by now.
    if (!error.empty())
        throw ReportError(error);
}

// The ordinary and special sequences of the configuration, the special levels set in after every
// `spacing` ordinary ones (bonus slots left out).
std::vector<Source> Sequence(const fs::path& folder, std::map<int64_t, Source>& byHash) {
    const Json config = ReadJson(folder / "config" / "levels.json");
    std::vector<std::vector<Source>> ordinary;
    std::vector<Source> special;
    // Copies each level out of byHash instead of moving it, so a hash code listed in two groups
    // gives two entries, each with its own group name.
    auto groupOf = [&](const Json& group, const std::string& name) {
        std::vector<Source> levels;
        for (const Json& hash : group.at("hashCodes")) {
            // A zero marks a slot without a level file. It has to be passed over before the
            // lookup, which treats an unknown hash code as an error.
            if (hash.get<int64_t>() == 0)
                continue;
            const auto found = byHash.find(hash.get<int64_t>());
            if (found == byHash.end())
                throw ReportError("config/levels.json: hash code " + hash.dump() + " names no level file");
            Source source = found->second;
            source.entry.group = name;
            levels.push_back(source);
        }
        return levels;
    };
    int number = 0;
    for (const Json& group : config.at("defaultLevels"))
        ordinary.push_back(groupOf(group, "Group " + std::to_string(++number)));
    number = 0;
    for (const Json& group : config.at("specialLevels")) {
        std::vector<Source> levels = groupOf(group, "Special " + std::to_string(++number));
        std::move(levels.begin(), levels.end(), std::back_inserter(special));
    }
    const Json in = config.value("specialLevelIn", Json::object());
    // The mean of x and y with a half rounded up, and at least 1: x = 3 and y = 4 give (3 + 4 + 1)
    // / 2 = 4, while 3 and 3 give 7 / 2 = 3.
    const int spacing = std::max(1, (in.value("x", 3) + in.value("y", 3) + 1) / 2);
    std::vector<Source> sequence;
    size_t nextSpecial = 0;
    int sinceSpecial = 0;
    for (auto& group : ordinary) {
        for (Source& level : group) {
            // Being listed in defaultLevels decides this, whatever levelType the file has.
            level.entry.ordinary = true;
            sequence.push_back(std::move(level));
            // With a spacing of 3 a special level follows the third ordinary one, then the sixth.
            // The count runs on across group borders.
            if (++sinceSpecial == spacing && nextSpecial < special.size()) {
                sequence.push_back(special[nextSpecial++]);
                sinceSpecial = 0;
            }
        }
    }
    // Special levels that found no place between the ordinary ones go to the end, so none is lost.
    for (; nextSpecial < special.size(); ++nextSpecial)
        sequence.push_back(special[nextSpecial]);
    return sequence;
}

// A folder without packs/ is allowed and gives no levels. A pack that names a missing level file
// ends the load with a ReportError.
std::vector<Source> Packs(const fs::path& folder) {
    std::vector<Source> levels;
    const fs::path packs = folder / "packs";
    if (!fs::is_directory(packs))
        return levels;
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(packs)) {
        if (item.is_regular_file() && item.path().extension() == ".json")
            files.push_back(item.path());
    }
    // A directory is listed in no set order, so sorting is what keeps the packs in the same order
    // from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const Json pack = ReadJson(file);
        const std::string group = "Pack " + pack.value("theme", file.stem().string());
        for (const Json& name : pack.at("levels")) {
            const fs::path levelFile = packs / "levels" / (name.get<std::string>() + ".json");
            Source source{levelFile, Describe(levelFile, ReadJson(levelFile))};
            // The file name in brackets keeps two packs with the same theme apart as groups.
            source.entry.group = group + " (" + file.stem().string() + ")";
            // The pack flag keeps these levels out of the curves, and clearing ordinary keeps them
            // out of the outlier search.
            source.entry.pack = true;
            source.entry.ordinary = false;
            levels.push_back(std::move(source));
        }
    }
    return levels;
}

// Seconds since 1970 of "2026-12-24T08:03:57.123Z", or nullopt for another text.
std::optional<int64_t> Seconds(const std::string& time) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Only the six leading numbers are asked for, so the fraction and the "Z" are not read and
    // milliseconds are dropped.
    if (std::sscanf(time.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second) !=
        6)
        return std::nullopt;
    // Days from the civil date (proleptic Gregorian), so that no time zone enters.
    year -= month <= 2;
    // Years run from 1 March here, which puts the leap day last, and are split into blocks of 400.
    // The year - 399 makes the division round down for negative years.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The constant moves day 0 to 1970-01-01. That date becomes year 1969, era 4, year 369 of the
    // era and day 306 of the year, so dayOfEra is 135080 and 584388 + 135080 - 719468 = 0.
    const int64_t days = era * 146097 + dayOfEra - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

// The level name at the end of a level row's info: "Lock Level_Lock", "Default Pack_Nebula / Nebula_3".
std::string LevelName(const std::string& info) {
    // Level names are taken to hold no space. An info without one is returned whole.
    const size_t space = info.rfind(' ');
    return space == std::string::npos ? info : info.substr(space + 1);
}

std::vector<fs::path> AnalyticsFiles(const fs::path& folder) {
    // When analytics.db is there, other .db files in the folder are not read.
    if (fs::is_regular_file(folder / Services::AnalyticsStore::FileName))
        return {folder / Services::AnalyticsStore::FileName};
    std::vector<fs::path> files;
    std::error_code error;
    // With an error code, a folder that can't be opened gives an empty loop instead of an
    // exception, and the test after the loop reports it. That test comes before the one for an
    // empty list, which would otherwise blame missing files.
    for (const auto& item : fs::directory_iterator(folder, error)) {
        if (item.is_regular_file() && item.path().extension() == ".db")
            files.push_back(item.path());
    }
    if (error)
        throw ReportError(folder.string() + ": " + error.message());
    if (files.empty())
        throw ReportError(folder.string() + ": holds neither analytics.db nor any .db analytics file");
    std::sort(files.begin(), files.end());
    return files;
}

// Takes a copy, so sorting doesn't disturb the caller's list. The list must not be empty, which
// FindOutliers makes sure of before each call. 5, 9, 6 give 6, and 5, 6, 8, 9 give 7.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

Model LoadContent(const fs::path& folder, const CoreMechanic::Solver::DifficultyOptions& difficulty,
                  int jobs) {
    if (!fs::is_directory(folder))
        throw ReportError(folder.string() + ": not a folder");
    Model model;
    model.folder = folder;
    std::vector<Source> sources;
    try {
        if (fs::is_regular_file(folder / "config" / "levels.json")) {
            std::map<int64_t, Source> byHash;
            for (const fs::path& file : ContentCheck::LevelFilesUnder(folder / "levels")) {
                const Json level = ReadJson(file);
                // emplace keeps the first entry, so of two files with the same hash code the first
                // one read stands for it.
                byHash.emplace(level.at("hashCode").get<int64_t>(), Source{file, Describe(file, level)});
            }
            sources = Sequence(folder, byHash);
            std::vector<Source> packs = Packs(folder);
            std::move(packs.begin(), packs.end(), std::back_inserter(sources));
        } else {
            for (const fs::path& file : ContentCheck::LevelFilesUnder(folder)) {
                Source source{file, Describe(file, ReadJson(file))};
                source.entry.group = "Levels";
                sources.push_back(std::move(source));
            }
        }
    } catch (const Json::exception& error) {
        // The JSON library's exceptions don't derive from std::runtime_error, so they need a catch
        // of their own. The next one covers ReportError and filesystem errors.
        throw ReportError(folder.string() + ": " + error.what());
    } catch (const std::runtime_error& error) {
        throw ReportError(error.what());
    }
    MeasureAll(sources, difficulty, std::max(1, jobs));
    for (Source& source : sources) {
        // Groups are listed in the order they first appear, so a special group stands after the
        // ordinary group in which its first level was set.
        if (std::find(model.groups.begin(), model.groups.end(), source.entry.group) == model.groups.end())
            model.groups.push_back(source.entry.group);
        model.levels.push_back(std::move(source.entry));
    }
    return model;
}

void AddAnalytics(Model& model, const std::vector<fs::path>& folders) {
    // An hour without a row ends a session.
    constexpr int64_t kSessionGap = 3600;
    std::map<std::string, size_t> byName;
    // Where two levels share a name, emplace keeps the first, and that one gets all the rows.
    for (size_t i = 0; i < model.levels.size(); ++i)
        byName.emplace(model.levels[i].name, i);
    // Null for a name that isn't in this content. Rows of such levels still count in analyticsRows
    // but are added to no level.
    auto counts = [&](const std::string& name) -> PlayerCounts* {
        const auto found = byName.find(name);
        return found == byName.end() ? nullptr : &model.levels[found->second].players;
    };
    for (const fs::path& folder : folders) {
        for (const fs::path& file : AnalyticsFiles(folder)) {
            const Services::AnalyticsStore store(file, Services::AnalyticsStore::Mode::ReadOnly);
            ++model.analyticsFiles;
            // Both belong to one file, so neither a session nor the current level carries over
            // from one file to the next.
            std::string current;
            std::optional<int64_t> last;
            auto endSession = [&] {
                if (PlayerCounts* on = counts(current))
                    ++on->sessionEnds;
            };
            store.Read(
                [&](const Services::AnalyticsRow& row) {
                    ++model.analyticsRows;
                    const std::optional<int64_t> now = Seconds(row.time);
                    // Tested before current changes, so the end goes to the level played before
                    // the pause. A row at 08:00 on one level and a start at 09:30 on another are
                    // 5400 seconds apart, and the session ends on the first. A gap of exactly an
                    // hour doesn't end it.
                    if (last && now && *now - *last > kSessionGap)
                        endSession();
                    // A row whose time can't be read leaves the clock where it was, but its event
                    // is still counted.
                    if (now)
                        last = now;
                    if (row.event == "levelStarted")
                        current = LevelName(row.info);
                    // Rows whose event starts with "level" name their own level. The others, such
                    // as undo and hint, are set to the level last started.
                    PlayerCounts* on =
                        counts(row.event.rfind("level", 0) == 0 ? LevelName(row.info) : current);
                    if (!on)
                        return;
                    if (row.event == "levelStarted")
                        ++on->starts;
                    else if (row.event == "levelCompleted")
                        ++on->completions;
                    else if (row.event == "levelRestarted")
                        ++on->restarts;
                    else if (row.event == "undo")
                        ++on->undos;
                    else if (row.event == "hint")
                        ++on->hints;
                    else if (row.event == "adShown" && row.place == Services::BrevokApp::AD_REWARDED_SKIP &&
                             row.info == "rewarded watched")
                        ++on->skips;
                },
                [&](int64_t, const std::string&) { ++model.refusedRows; });
            // No later row closes the last session of a file, so it's closed here. A file without
            // one readable time counts no session.
            if (last)
                endSession();
        }
    }
    model.hasAnalytics = true;
}

void FindOutliers(Model& model) {
    // These limits are also written out in the help text and in the note above the page's outlier
    // table.
    constexpr size_t kReach = 3;
    constexpr double kShareGap = 0.3;
    constexpr double kSwipeGap = 4;
    // Neighbours are counted along this list, so a special level standing between two ordinary
    // ones takes no place in the window.
    std::vector<size_t> ordinary;
    for (size_t i = 0; i < model.levels.size(); ++i) {
        if (model.levels[i].ordinary)
            ordinary.push_back(i);
    }
    model.outliers.clear();
    for (size_t k = 0; k < ordinary.size(); ++k) {
        LevelEntry& level = model.levels[ordinary[k]];
        std::vector<const LevelEntry*> neighbours;
        // k is unsigned, so the test keeps k - kReach from wrapping at the start of the list. For
        // k = 1 the window is 0 to 4, which leaves four neighbours. At a group's edge the window
        // shrinks and doesn't reach further on the other side.
        for (size_t j = k >= kReach ? k - kReach : 0; j < std::min(ordinary.size(), k + kReach + 1); ++j) {
            const LevelEntry& other = model.levels[ordinary[j]];
            if (j != k && other.group == level.group)
                neighbours.push_back(&other);
        }
        // A level alone in its group has nothing to be compared with, and Median can't take an
        // empty list.
        if (neighbours.empty())
            continue;
        // Holds neighbours by reference, so narrowing that list further down also changes what
        // later calls work on.
        auto median = [&](auto value) {
            std::vector<double> values;
            for (const LevelEntry* other : neighbours)
                values.push_back(value(*other));
            return Median(values);
        };
        const double swipes = median([](const LevelEntry& e) { return static_cast<double>(e.minSwipes); });
        // Has to be set before the tests below, which use it to pass over easier breathers. With
        // neighbours at 8, 9, 9 and 10 the median is 9, so a level of 7 swipes is a breather and
        // one of 13 is an outlier.
        level.breather = level.minSwipes + 2 <= swipes;
        if (level.minSwipes >= swipes + kSwipeGap ||
            (!level.breather && level.minSwipes + kSwipeGap <= swipes))
            model.outliers.push_back({ordinary[k], "minSwipes", static_cast<double>(level.minSwipes), swipes,
                                      level.minSwipes > swipes});
        // Without measures, randomWin and deadShare hold only their defaults. Such a level is
        // neither judged on them nor, through the filter below, used as a neighbour.
        if (!level.measured)
            continue;
        std::vector<const LevelEntry*> measured;
        std::copy_if(neighbours.begin(), neighbours.end(), std::back_inserter(measured),
                     [](const LevelEntry* e) { return e->measured; });
        if (measured.empty())
            continue;
        neighbours = measured;
        const double win = median([](const LevelEntry& e) { return e.randomWin; });
        const double dead = median([](const LevelEntry& e) { return e.deadShare; });
        // A lower random win or a higher dead share plays harder; an easier breather is meant.
        if (level.randomWin <= win - kShareGap || (!level.breather && level.randomWin >= win + kShareGap))
            model.outliers.push_back({ordinary[k], "randomWin", level.randomWin, win, level.randomWin < win});
        // With a median of 0.1, a dead share of 0.45 passes the limit of 0.4 and is listed as
        // harder. Each measure adds its own row, so one level can appear more than once.
        if (level.deadShare >= dead + kShareGap || (!level.breather && level.deadShare <= dead - kShareGap))
            model.outliers.push_back(
                {ordinary[k], "deadShare", level.deadShare, dead, level.deadShare > dead});
    }
}

}  // namespace Tool::Report

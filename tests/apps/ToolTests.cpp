// Runs the real mergeway-tool binary on small fixtures and checks its output, files and exit status.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Random.h"
#include "engine/store/TempDirectory.h"

#include "game/core/map/Level.h"
#include "game/core/map/LevelFile.h"
#include "game/core/map/LevelJson.h"
#include "game/services/AnalyticsStore.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// The fixtures in the source tree are shared by all tests, so a test that lets the tool rewrite
// one works on a Copy in its own folder.
const fs::path kFixtures = fs::path(MERGEWAY_TEST_DATA_DIR) / "tool_fixtures";

// What one run of the tool left behind. The status stays -1 when no pipe could be opened or the
// shell did not exit normally. A tool killed by a signal shows as -1 or as the shell's 128 plus
// the signal number, so a crash cannot pass for one of the statuses 0, 1 and 2 that the tests
// expect.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of any argument, since popen hands the command to a shell and the tests
// pass JSON, brackets and paths with spaces. Inside single quotes only the quote itself is
// special: it closes the word, adds an escaped quote and opens the word again, so a'b becomes
// 'a'\''b'.
std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Binary mode keeps the bytes as they are, which the comparisons of a file before and after a run
// depend on. A file that cannot be opened reads as empty text, not as an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A newline at the end adds no empty line: "a\nb\n" gives two lines and empty text gives none. The
// tests count the tool's records and error messages this way.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A fresh folder per test for files the tool may rewrite and for captured stderr.
class ToolTest : public ::testing::Test {
protected:
    // `prefix` runs the tool through another program (e.g. as another user).
    RunResult Run(const std::vector<std::string>& args, const std::string& prefix = "") {
        // The prefix goes in unquoted because it may be several shell words, so it has to end in a
        // space. Only the tool's path and its arguments are quoted.
        std::string command = prefix + Quote(MERGEWAY_TOOL_PATH);
        for (const std::string& arg : args) {
            command += ' ';
            command += Quote(arg);
        }
        // popen captures standard output alone, so standard error goes to a file. Each run
        // overwrites it, which is why its text is copied into the result before returning. It also
        // shows up in any listing of the test's folder.
        const fs::path errPath = _dir / "stderr.txt";
        command += " 2>";
        command += Quote(errPath.string());
        RunResult result;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
            return result;
        char buffer[4096];
        size_t n;
        // The pipe is drained to its end before pclose: a tool with more output than the pipe
        // holds would otherwise block or be cut off. Appending by length keeps any NUL bytes.
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            result.out.append(buffer, n);
        // Waits for the command to end, so the error file is complete when it is read below.
        int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.err = ReadText(errPath);
        return result;
    }

    fs::path Copy(const std::string& fixture) {
        // copy_file throws when the target exists, so a test can copy each fixture only once.
        fs::path target = _dir / fixture;
        fs::copy_file(kFixtures / fixture, target);
        return target;
    }

    // Declared before _dir, whose initialiser asks it for the path: members are initialised in the
    // order of their declaration. GoogleTest builds a new fixture object for each test, hence a
    // new folder.
    const TempDirectory _folder{"mergeway-tool"};
    const fs::path _dir = _folder.Path();
};

}  // namespace

TEST_F(ToolTest, ValidatePrintsOneLinePerStage) {
    const std::string file = (kFixtures / "lock_stage.json").string();
    // The tool prints the path as it was given, so the expected line below gets its escaping from
    // the JSON library and does not assume a path without special characters.
    RunResult run = Run({"validate", file});
    ASSERT_EQ(run.status, 0) << run.err;
    // The hash is the reference value of the hash recipe for this content (the wall at x = 4 is dropped).
    EXPECT_EQ(run.out,
              "{\"file\":" + Json(file).dump() +
                  ",\"stage\":0,\"levelType\":\"Lock\",\"minValue\":1,\"maxValue\":2,\"hashCode\":1805328857,"
                  "\"tutorialNeeded\":true,\"swipes\":[[0,1],[-1,0]],\"removed\":1}\n");
    // Dropping a wall is reported by the removed count alone and is not worth a warning.
    EXPECT_EQ(run.err, "");

    // A stage without blocks is a warning and not a failure: the status stays 0, the record is
    // still printed with -1 as its highest value, and the message names the file and the stage.
    RunResult empty = Run({"validate", (kFixtures / "walls_only.json").string()});
    ASSERT_EQ(empty.status, 0);
    EXPECT_NE(empty.out.find("\"maxValue\":-1"), std::string::npos) << empty.out;
    EXPECT_NE(empty.err.find("walls_only.json: stage 0: 关卡 walls_only contains no blocks"),
              std::string::npos)
        << empty.err;
}

TEST_F(ToolTest, WriteStoresDerivedValuesAndKeepsOtherMembers) {
    const fs::path file = Copy("lock_stage.json");
    RunResult run = Run({"validate", "--write", file.string()});
    ASSERT_EQ(run.status, 0) << run.err;

    // Read through the game's own loader, so the test also shows that the game accepts what the
    // tool wrote.
    Json written = CoreMechanic::Map::LevelFile::ReadJson(file);
    // A member the tool does not derive has to survive the rewrite.
    EXPECT_EQ(written["note"], "kept by --write");
    // Five entities remain after the wall outside the board has been dropped, which is why the
    // second run below reports none removed.
    EXPECT_EQ(written["entities"].size(), 5u);
    EXPECT_EQ(written["hashCode"], 1805328857);
    EXPECT_EQ(written["levelType"], "Lock");
    // The file stores swipes as objects with x and y, while the printed record gives the same
    // directions as pairs such as [0,1].
    EXPECT_EQ(written["swipes"], Json::parse(R"([{"x":0,"y":1},{"x":-1,"y":0}])"));
    EXPECT_EQ(written["tutorialNeeded"], true);
    EXPECT_EQ(written["difficulty"], "Medium");

    // The written file reads back with the same values, and a second --write changes nothing.
    const std::string text = ReadText(file);
    RunResult again = Run({"validate", "--write", file.string()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("\"hashCode\":1805328857"), std::string::npos);
    EXPECT_NE(again.out.find("\"removed\":0"), std::string::npos);
    EXPECT_EQ(ReadText(file), text);
    // No temporary file is left beside it.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(_dir))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no fixed order, so they are sorted before the
    // comparison. The file stderr.txt comes from Run and not from the tool.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"lock_stage.json", "stderr.txt"}));
}

TEST_F(ToolTest, ValidateExitStatuses) {
    // A failing stage: the other stages are still reported, the file is not written, status 1.
    const fs::path sleepy = Copy("sleepy_level.json");
    const std::string before = ReadText(sleepy);
    // Stage 0 is sound and stage 1 fails on its BossSleepy. The file is written whole or not at
    // all, so the good stage does not get its derived values either.
    RunResult failed = Run({"validate", "--write", sleepy.string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(Lines(failed.out).size(), 1u);
    EXPECT_NE(failed.out.find("\"stage\":0"), std::string::npos);
    EXPECT_NE(failed.err.find(sleepy.string() + ": stage 1: "), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("BossSleepy"), std::string::npos) << failed.err;
    EXPECT_EQ(ReadText(sleepy), before);

    struct Case {
        std::string file;
        std::string mentions;
    };
    // Status 2 means that the input could not be read, as opposed to the 1 above for a stage that
    // was read and failed. The error has to name both the file and what is wrong in it.
    const Case unreadable[] = {
        {(kFixtures / "unknown_kind.json").string(), "entities[0].type"},
        {(kFixtures / "truncated.json").string(), "not valid JSON"},
        {(_dir / "missing.json").string(), "cannot open"},
    };
    for (const Case& c : unreadable) {
        RunResult run = Run({"validate", c.file});
        EXPECT_EQ(run.status, 2) << c.file;
        EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
    }

    // Every file is checked; the worst status wins.
    RunResult mixed = Run({"validate", (kFixtures / "truncated.json").string(), sleepy.string(),
                           (kFixtures / "lock_stage.json").string()});
    // The three files alone would give 2, 1 and 0. The unreadable one stands first to show that
    // the run goes on after it.
    EXPECT_EQ(mixed.status, 2);
    // One line is the sound stage of the sleepy level and the other the lock stage; the truncated
    // file prints nothing here.
    EXPECT_EQ(Lines(mixed.out).size(), 2u) << mixed.out;

    // Wrong usage shares status 2 with unreadable input, while asking for help is a success.
    EXPECT_EQ(Run({"validate"}).status, 2);
    EXPECT_EQ(Run({"validate", "--frobnicate", sleepy.string()}).status, 2);
    RunResult help = Run({"validate", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("{\"x\":..,\"y\":..}"), std::string::npos);
}

TEST_F(ToolTest, MutateAppliesNamedOperationsInOrder) {
    const std::string file = (kFixtures / "portrait_stage.json").string();
    // The options stand in the reverse of the order in which they are applied, so a tool that went
    // by the command line would fail. Rotating and then mirroring sends (x, y) to (y, x);
    // mirroring the board of width 3 first would send it to (4 - y, 2 - x).
    RunResult run = Run({"mutate", file, "--shift", "-1", "--mirror", "horizontal", "--rotate", "90"});
    ASSERT_EQ(run.status, 0) << run.err;
    Json stage = Json::parse(run.out);
    // The quarter turn swaps the sides of a board of 3 by 5.
    EXPECT_EQ(stage["size"], Json::parse(R"({"x":5,"y":3})"));
    // Rotated by 90 first ((x, y) -> (4 - y, x)), then mirrored left-right (x -> 4 - x), then shifted.
    EXPECT_EQ(stage["entities"], Json::parse(R"([
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"Wall","position":{"x":4,"y":2}},
        {"type":"MathGate","position":{"x":3,"y":1},"extraValue":4},
        {"type":"Block","position":{"x":0,"y":1},"extraValue":2}])"));
    // The range covers the blocks, 1 and 2 after the shift. The gate's 4 does not raise the
    // maximum.
    EXPECT_EQ(stage["minValue"], 1);
    EXPECT_EQ(stage["maxValue"], 2);
    EXPECT_EQ(stage["levelType"], "MathGate");

    const Engine::RandomState seed{7, 11, 13, 17};
    RunResult drawn = Run({"mutate", file, "--seed", seed.ToJson()});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    // The same variant as a replay of a level holding the stage, from the same state.
    std::shared_ptr<CoreMechanic::Map::Level> level = CoreMechanic::Map::LevelFile::Load(file);
    // Validation runs on a copy, and the difficulty and type handed to the replay are read from
    // that copy afterwards.
    CoreMechanic::Map::LevelGrid validated = level->Grids()[0];
    validated.Validate();
    CoreMechanic::Map::Level replay({validated}, validated.Difficulty(), 0, validated.LevelType());
    // Has to be open before Mutate draws below, since the tool's variant was drawn from this same
    // state. Without it the two stages would have no reason to agree.
    Engine::RandomScope scope(seed);
    EXPECT_EQ(Json::parse(drawn.out), CoreMechanic::Map::LevelJson::StageToJson(replay.Mutate()->Grids()[0]));

    // A turn by 45 degrees does not map the square grid onto itself, and a generator state needs
    // all four of its words.
    EXPECT_EQ(Run({"mutate", file, "--rotate", "45"}).status, 2);
    EXPECT_EQ(Run({"mutate", file, "--seed", "{\"s0\":1}"}).status, 2);
    EXPECT_EQ(Run({"mutate", (kFixtures / "sleepy_level.json").string()}).status, 2);
    EXPECT_EQ(Run({"mutate"}).status, 2);
}

namespace {

// No single swipe wins: one block has to be brought into line with the other first (Up, Left).
constexpr const char* kTwoSwipeStage = R"({"size":{"x":3,"y":3},"entities":[
    {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
    {"type":"Block","position":{"x":2,"y":1},"extraValue":1},
    {"type":"Wall","position":{"x":1,"y":1}},{"type":"Wall","position":{"x":2,"y":2}}]})";

// Makes the parent folders first, so tests can name a path in a folder that does not exist yet.
// The stream is a temporary and closes at the end of its statement, so the text is on disk before
// the tool starts.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST_F(ToolTest, SolveFindsTheFewestSwipesOrSaysThereAreNone) {
    const fs::path stage = _dir / "two.json";
    WriteText(stage, kTwoSwipeStage);
    RunResult run = Run({"solve", stage.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json result = Json::parse(run.out);
    EXPECT_EQ(result["solvable"], true);
    EXPECT_EQ(result["minSwipes"], 2);
    // Only the number of swipes is fixed: Right and then Up wins as well as Up and then Left. The
    // pair that was found is played back below instead of being compared with one answer. The
    // ASSERT guards the two index reads.
    ASSERT_EQ(result["swipes"].size(), 2u);
    // Finding a way of two swipes means visiting more boards than the ones along it.
    EXPECT_GT(result["states"].get<int>(), 2);
    // The time differs from run to run, so only its presence is checked.
    EXPECT_TRUE(result.contains("ms"));

    // The game's own engine agrees that the swipes win.
    std::string swipes =
        result["swipes"][0].get<std::string>() + "," + result["swipes"][1].get<std::string>();
    RunResult played = Run({"simulate", stage.string(), "--swipes", swipes});
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(Json::parse(played.out)["won"], true);

    // One swipe fewer than the minimum. Finding nothing within the limit is status 1 and still
    // prints a full record, which names the limit that applied.
    RunResult tooShort = Run({"solve", stage.string(), "--max-swipes", "1"});
    EXPECT_EQ(tooShort.status, 1);
    EXPECT_EQ(Json::parse(tooShort.out)["solvable"], false);
    EXPECT_EQ(Json::parse(tooShort.out)["maxSwipes"], 1);
}

// The search stops at --max-states exactly and before its tables pass --max-memory, and says which.
TEST_F(ToolTest, SolveStopsAtItsLimitsAndSaysWhichOne) {
    // Five blocks of five different values have no equal partner, so the stage cannot be won and
    // the search has to look at each board it can reach. That gives the full count to measure the
    // limited runs against.
    const fs::path stage = _dir / "wide.json";
    WriteText(stage, R"({"size":{"x":5,"y":5},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":4,"y":0},"extraValue":2},
        {"type":"Block","position":{"x":2,"y":1},"extraValue":3},
        {"type":"Block","position":{"x":0,"y":2},"extraValue":4},
        {"type":"Block","position":{"x":4,"y":4},"extraValue":5},
        {"type":"Wall","position":{"x":1,"y":1}},{"type":"Wall","position":{"x":3,"y":3}}]})");
    RunResult whole = Run({"solve", stage.string()});
    ASSERT_EQ(whole.status, 1) << whole.err;
    const Json searched = Json::parse(whole.out);
    // A search that ran to its end carries no limit member. This is how a reader tells a stage
    // proven to have no solution from a search that was cut short; both have status 1.
    EXPECT_EQ(searched["limitReached"], false);
    EXPECT_FALSE(searched.contains("limit"));

    RunResult states = Run({"solve", stage.string(), "--max-states", "25"});
    ASSERT_EQ(states.status, 1) << states.err;
    const Json byStates = Json::parse(states.out);
    // Exactly 25 and not about 25: the limit is checked for each state and not for each round of
    // the search.
    EXPECT_EQ(byStates["states"], 25);
    EXPECT_EQ(byStates["limitReached"], true);
    EXPECT_EQ(byStates["limit"], "states");

    // 1 MiB holds the visited set's first table but not its second.
    RunResult memory = Run({"solve", stage.string(), "--max-memory", "1"});
    ASSERT_EQ(memory.status, 1) << memory.err;
    const Json byMemory = Json::parse(memory.out);
    // Fewer states than the whole search needed shows that the memory limit really cut it short.
    EXPECT_LT(byMemory["states"].get<int64_t>(), searched["states"].get<int64_t>());
    EXPECT_EQ(byMemory["limitReached"], true);
    EXPECT_EQ(byMemory["limit"], "memory");

    // Zero, one more than 1024 times 1024, and a word: each is refused as bad usage and not
    // rounded to something near it.
    for (const char* bad : {"0", "1048577", "lots"})
        EXPECT_EQ(Run({"solve", stage.string(), "--max-memory", bad}).status, 2) << bad;
    EXPECT_NE(Run({"solve", "--help"}).out.find("--max-memory MIB"), std::string::npos);
}

// [1][ ][1][gate +1]: left wins, right leaves a 1 and a 2 that never merge (two dead boards of four).
TEST_F(ToolTest, SolveAndCheckPrintHowHardAStagePlays) {
    fs::create_directories(_dir / "levels");
    const fs::path stage = _dir / "gate.json";
    const std::string board = R"({"size":{"x":4,"y":1},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":2,"y":0},"extraValue":1},
        {"type":"MathGate","position":{"x":3,"y":0},"extraValue":1}]})";
    WriteText(stage, board);
    // Kept in a list because the same command runs again below to show that the seed fixes the
    // result.
    const std::vector<std::string> args = {
        "solve", stage.string(), "--random-seed", "7", "--random-players", "200", "--random-swipes", "3"};
    RunResult run = Run(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json measured = Json::parse(run.out);
    EXPECT_EQ(measured["minSwipes"], 1);
    // The four boards are the start, the won board after left, the board after right with a 1 at x
    // = 2 and a 2 at x = 3, and that pair pushed back to the left edge. The last two cannot be won
    // any more, so the dead share is 2 / 4 = 0.5.
    EXPECT_EQ(measured["reachable"], 4);
    EXPECT_EQ(measured["reachableComplete"], true);
    EXPECT_EQ(measured["deadShare"], 0.5);
    // Of the first swipes only left starts a shortest solution.
    EXPECT_EQ(measured["optimalFirstMoves"], 1);
    EXPECT_EQ(measured["randomSeed"], 7);
    EXPECT_EQ(measured["randomPlayers"], 200);
    EXPECT_EQ(measured["randomSwipes"], 3);
    // Left wins and right loses for good, so a random player's chances are near even. The share
    // comes from 200 sampled games, hence a band and not one value.
    EXPECT_GT(measured["randomWin"].get<double>(), 0.35);
    EXPECT_LT(measured["randomWin"].get<double>(), 0.65);
    EXPECT_EQ(Json::parse(Run(args).out)["randomWin"], measured["randomWin"]);  // the seed fixes it
    EXPECT_EQ(Run({"solve", stage.string(), "--random-players", "-1"}).status, 2);

    // check measures only when asked to.
    WriteText(_dir / "levels" / "Level_1.json", "{\"stages\":[" + board + "]}");
    RunResult plain = Run({"check", (_dir / "levels").string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    // The first line is the stage's record and the summary comes last. With at(0), missing output
    // throws an exception and is not read out of bounds.
    EXPECT_FALSE(Json::parse(Lines(plain.out).at(0)).contains("deadShare"));
    RunResult measuredAll = Run({"check", (_dir / "levels").string(), "--difficulty"});
    ASSERT_EQ(measuredAll.status, 0) << measuredAll.err;
    EXPECT_EQ(Json::parse(Lines(measuredAll.out).at(0))["deadShare"], 0.5);
}

TEST_F(ToolTest, VersionIsTheGames) {
    RunResult version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version comes from the build, so a new one needs no change here. The comparison is
    // exact, down to the newline.
    EXPECT_EQ(version.out, std::string("mergeway-tool ") + MERGEWAY_VERSION + "\n");
}

TEST_F(ToolTest, SolvePicksALevelsStageSolvesMergeTargetsUnderASeedAndRefusesBadInput) {
    const fs::path level = _dir / "level.json";
    // The two stages differ in their minimum: the first needs two swipes, while the second has two
    // equal blocks side by side and needs one. The number printed therefore shows which stage was
    // solved.
    WriteText(level, std::string(R"({"hashCode":5,"stages":[)") + kTwoSwipeStage +
                         R"(,{"size":{"x":2,"y":1},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":2},
        {"type":"Block","position":{"x":1,"y":0},"extraValue":2}]}]})");
    RunResult second = Run({"solve", level.string(), "--stage", "1"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(Json::parse(second.out)["minSwipes"], 1);

    // A merge-target stage is solved under a generator state, the fresh game's unless --seed gives one.
    const fs::path mergeTarget = _dir / "target.json";
    // The merge target stands at (-1, -1), off the board, and its 2 is what two blocks of 1 merge
    // into.
    WriteText(mergeTarget, R"({"size":{"x":3,"y":3},"entities":[
        {"type":"BossMergeTarget","position":{"x":-1,"y":-1},"extraValue":2},
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":2,"y":2},"extraValue":1}]})");
    RunResult seeded = Run({"solve", mergeTarget.string(), "--seed", R"({"s0":1,"s1":2,"s2":3,"s3":4})"});
    ASSERT_EQ(seeded.status, 0) << seeded.err;
    // Marks a result that holds for one generator state only.
    EXPECT_EQ(Json::parse(seeded.out)["seeded"], true);
    // The blocks lie in opposite corners, so one swipe has to bring them into line and a second
    // one merges them.
    EXPECT_EQ(Json::parse(seeded.out)["minSwipes"], 2);

    // Stages count from 0, so in a level of two the number 2 is the first past the end. The other
    // rows each break one other rule: an incomplete state, a number that is none, a missing file
    // and no file at all.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } refused[] = {
        {{"solve", level.string(), "--stage", "2"}, "no stage 2"},
        {{"solve", mergeTarget.string(), "--seed", "{\"s0\":1}"}, "not a generator state"},
        {{"solve", level.string(), "--max-swipes", "zero"}, "not a valid number"},
        {{"solve", (_dir / "missing.json").string()}, "missing.json"},
        {{"solve"}, "no stage file"},
    };
    for (const auto& c : refused) {
        RunResult run = Run(c.args);
        EXPECT_EQ(run.status, 2) << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        // A refused run prints no record, so a script that reads the output cannot take an error
        // for a result.
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(ToolTest, CheckSolvesEveryStageAndNamesLongerOrFailingSolutions) {
    // The first stage below is kTwoSwipeStage with a solution put in front of its members: the
    // literal before it already opens the object, and adding 1 to the constant's pointer skips the
    // constant's own opening brace.
    const fs::path folder = _dir / "content";
    // Stage 0 is won in four swipes, two of which move nothing (minimum 2); stage 1's solution does
    // not win, and nothing does.
    WriteText(folder / "levels" / "a.json",
              std::string(R"({"hashCode":5,"stages":[{"solution":["Left","Left","Right","Up"],)") +
                  (kTwoSwipeStage + 1) + "," +
                  R"({"size":{"x":2,"y":1},"solution":["Left"],"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":1,"y":0},"extraValue":2}]}]})");
    // A JSON file without stages in the same folder tree. It has to be passed over without a
    // record or an error.
    WriteText(folder / "config" / "other.json", R"({"list":[]})");
    RunResult run = Run({"check", folder.string()});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Lines(run.out);
    // Two stages and the summary line.
    ASSERT_EQ(lines.size(), 3u) << run.out;
    const Json first = Json::parse(lines[0]);
    EXPECT_EQ(first["minSwipes"], 2);
    // The stored solution counts with its idle swipes: both Lefts move nothing, then Right and Up
    // win.
    EXPECT_EQ(first["stored"], 4);
    EXPECT_EQ(first["storedWins"], true);
    EXPECT_EQ(Json::parse(lines[1])["solvable"], false);
    const Json summary = Json::parse(lines[2]);
    EXPECT_EQ(summary["stages"], 2);
    EXPECT_EQ(summary["longer"], 1);
    EXPECT_EQ(summary["failed"], 2);  // no solution, and a stored one that does not win
    EXPECT_NE(run.err.find("a.json: stage 0: the stored solution takes 4 swipes, the minimum is 2"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("a.json: stage 1: the stored solution does not win"), std::string::npos)
        << run.err;

    // Solving a whole folder prints the same number of lines and fails for the same unsolvable
    // stage.
    RunResult all = Run({"solve", "--all", folder.string()});
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(Lines(all.out).size(), 3u);
}

// Hostile and clumsy inputs: each ends in one error line naming the file, with the status of its kind,
// through every command that reads a stage.
TEST_F(ToolTest, MalformedInputsGiveOneClearLineAndNoCrash) {
    // Returns the path as text, so the table below can write its files while it is being filled.
    auto write = [this](const std::string& name, const std::string& text) {
        const fs::path file = _dir / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    };
    // Pastes raw text together and does not use the JSON library, which could not write numbers
    // such as -1e999.
    auto stage = [](const std::string& size, const std::string& entities) {
        return R"({"size":)" + size + R"(,"entities":)" + entities + "}";
    };
    const std::string block = R"([{"type":"Block","position":{"x":0,"y":0},"extraValue":1}])";
    // A reader that recursed into each bracket without a bound could run out of stack here. The
    // expected error shows that the depth is counted while reading.
    const std::string deep =
        R"({"size":{"x":3,"y":3},"unknown":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Opening a pipe for reading waits until someone writes, and nobody does. The tool has to look
    // at the kind of file first, or this test would hang.
    const fs::path fifo = _dir / "pipe.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        std::string file;
        int status;
        std::string mentions;
    };
    // Status 2 is for input that cannot be read at all, 1 for a stage that was read but whose
    // board has an impossible size. The size 65x2 shows that a single side is enough for that.
    const Case cases[] = {
        {write("huge_number.json", R"({"size":{"x":1e400,"y":5}})"), 2, "number overflow"},
        {write("huge_negative.json",
               stage(R"({"x":3,"y":3})", R"([{"type":"Block","position":{"x":0,"y":-1e999}}])")),
         2, "not valid JSON"},
        {write("long_number.json", R"({"size":{"x":1)" + std::string(5000, '0') + R"(e400,"y":5}})"), 2,
         "not valid JSON"},
        {write("deep.json", deep), 2, "nested deeper than 64"},
        {write("nul.json", stage(R"({"x":1,"y":1})", block) + std::string(1, '\0') + R"(,"size":{"x":99})"),
         2, "a NUL byte at line 1"},
        {write("wide.json", stage(R"({"x":100000,"y":100000})", block)), 1, "100000x100000"},
        {write("negative.json", stage(R"({"x":-4,"y":-5})", block)), 1, "-4x-5"},
        {write("too_wide.json", stage(R"({"x":65,"y":2})", block)), 1, "65x2"},
        {"/dev/zero", 2, "not a regular file"},
        {fifo.string(), 2, "not a regular file"},
        {_dir.string(), 2, "is a directory"},
    };
    for (const Case& c : cases) {
        for (const char* command : {"validate", "mutate", "simulate"}) {
            // Simulate gets a swipe to play, so that its error is about the file and not about a
            // missing option.
            std::vector<std::string> args = {command, c.file};
            if (std::string(command) == "simulate")
                args.insert(args.end(), {"--swipes", "up"});
            RunResult run = Run(args);
            // Simulate takes a board beyond the limit as bad input, the others as a failed validation.
            const int expected = std::string(command) == "simulate" ? 2 : c.status;
            EXPECT_EQ(run.status, expected) << command << " " << c.file << ": " << run.err;
            // One line for each failure, however many things are wrong in the file.
            EXPECT_EQ(Lines(run.err).size(), 1u) << command << " " << c.file << ": " << run.err;
            EXPECT_NE(run.err.find(c.file), std::string::npos) << command << ": " << run.err;
            EXPECT_NE(run.err.find(c.mentions), std::string::npos) << command << ": " << run.err;
            // Some of these files hold thousands of digits or brackets, so the message may quote
            // only a short piece of them.
            EXPECT_LT(run.err.size(), 600u) << command << " " << c.file;
        }
    }

    // The documented depth is allowed: the stage object and 63 levels inside it; one more is refused.
    auto nestedStage = [&](size_t inside) {
        return R"({"size":{"x":1,"y":1},"entities":[{"type":"Block","position":{"x":0,"y":0},"extraValue":1}],)"
               R"("unknown":)" +
               std::string(inside, '[') + std::string(inside, ']') + "}";
    };
    // The object itself is level 1 and the 63 arrays in its unknown member are levels 2 to 64.
    RunResult atLimit = Run({"validate", write("depth64.json", nestedStage(63))});
    EXPECT_EQ(atLimit.status, 0) << atLimit.err;
    // One array more makes 65 levels.
    RunResult pastLimit = Run({"validate", write("depth65.json", nestedStage(64))});
    EXPECT_EQ(pastLimit.status, 2);
    EXPECT_NE(pastLimit.err.find("nested deeper than 64"), std::string::npos) << pastLimit.err;
}

TEST_F(ToolTest, ABadSeedIsQuotedShort) {
    const std::string file = (kFixtures / "portrait_stage.json").string();
    // The whole argument is unusable as a state, and it is long enough to flood a terminal if the
    // error repeated it. The message stays under 400 characters and still says what was expected.
    const std::string seed = std::string(100000, '[');
    for (const char* command : {"mutate", "simulate"}) {
        RunResult run = Run({command, file, "--seed", seed});
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_NE(run.err.find("generator state"), std::string::npos)
            << command << ": " << run.err.substr(0, 300);
        EXPECT_LT(run.err.size(), 400u) << command;
    }
}

TEST_F(ToolTest, ShiftRefusesValuesBeyondTheRangeValidationAllows) {
    const fs::path top = _dir / "top.json";
    // The block holds 2147483647, the largest signed 32-bit value, so a shift by 1 has nowhere to
    // go while a shift by -1 is fine.
    std::ofstream(top)
        << R"({"size":{"x":2,"y":1},"entities":[{"type":"Block","position":{"x":0,"y":0},"extraValue":2147483647}]})";
    RunResult up = Run({"mutate", top.string(), "--shift", "1"});
    // The command line is correct and the stage does not allow it, hence 1 and not the 2 of bad
    // usage.
    EXPECT_EQ(up.status, 1) << up.out;
    EXPECT_NE(up.err.find("32-bit range"), std::string::npos) << up.err;
    EXPECT_EQ(up.out, "");
    RunResult down = Run({"mutate", top.string(), "--shift", "-1"});
    ASSERT_EQ(down.status, 0) << down.err;
    EXPECT_EQ(Json::parse(down.out)["entities"][0]["extraValue"], 2147483646);
}

TEST_F(ToolTest, GenerateWritesTheSameProvenLevelsFromTheSameSeed) {
    const std::vector<std::string> args = {
        "generate", "--count",      "3", "--size",   "4x4", "--kinds", "Wall,Lock", "--min-swipes",
        "3",        "--max-swipes", "6", "--stages", "2",   "--seed",  "9"};
    // The two runs differ only in folder and file prefix, so equal files show that neither has an
    // influence on what is drawn.
    std::vector<std::string> first = args, second = args;
    first.insert(first.end(), {"--out", (_dir / "a").string()});
    second.insert(second.end(), {"--out", (_dir / "b").string(), "--prefix", "Lock"});
    RunResult runA = Run(first);
    ASSERT_EQ(runA.status, 0) << runA.err;
    RunResult runB = Run(second);
    ASSERT_EQ(runB.status, 0) << runB.err;
    EXPECT_EQ(Lines(runA.out).size(), 7u);  // two stages for each of three levels, and the summary

    for (int i = 1; i <= 3; ++i) {
        // File numbers start at 1 and are padded to four digits, as in Generated_0001.json.
        const std::string number = "_000" + std::to_string(i) + ".json";
        const fs::path file = _dir / "a" / ("Generated" + number);
        EXPECT_EQ(ReadText(file), ReadText(_dir / "b" / ("Lock" + number)));
        const Json level = CoreMechanic::Map::LevelFile::ReadJson(file);
        EXPECT_EQ(level["levelType"], "Lock");
        // The level's own hash is that of its first stage.
        EXPECT_EQ(level["hashCode"], level["stages"][0]["hashCode"]);
        ASSERT_EQ(level["stages"].size(), 2u);
        // Within a level the stages do not get shorter from one to the next.
        EXPECT_LE(level["stages"][0]["solution"].size(), level["stages"][1]["solution"].size());
        // The derived values are current: validate --write leaves the file as it is.
        const std::string text = ReadText(file);
        ASSERT_EQ(Run({"validate", "--write", file.string()}).status, 0);
        EXPECT_EQ(ReadText(file), text);
    }
    // Every stored solution is the minimum and wins.
    RunResult check = Run({"check", (_dir / "a").string()});
    // Status 0 and no messages: check would name each stored solution that is longer than needed
    // or does not win.
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.err, "");

    // Nothing is overwritten, and --avoid keeps the content of the first run out of a new one.
    RunResult again = Run(first);
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.err.find("exists already"), std::string::npos) << again.err;
    std::vector<std::string> avoiding = args;
    // The seed is unchanged, so without --avoid this run would draw the levels of the first one
    // again.
    avoiding.insert(avoiding.end(), {"--out", (_dir / "c").string(), "--avoid", (_dir / "a").string()});
    RunResult fresh = Run(avoiding);
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    std::set<int64_t> before;
    for (const std::string& line : Lines(runA.out))
        before.insert(Json::parse(line).value("hashCode", int64_t{0}));
    for (const std::string& line : Lines(fresh.out)) {
        const Json parsed = Json::parse(line);
        if (parsed.contains("hashCode")) {
            EXPECT_FALSE(before.count(parsed["hashCode"].get<int64_t>())) << line;
        }
    }
}

TEST_F(ToolTest, GenerateRefusesBadOptions) {
    // Each row is a usable command with one thing wrong, so the error can be tied to that option.
    // BossSleepy is a kind the game has but the generator does not offer, and the prefix ../up
    // would put files outside the chosen folder.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"generate", "--size", "4x4", "--out", "x"}, "--count is required"},
        {{"generate", "--count", "1", "--size", "12x4", "--out", "x"}, "'12x4' is not a valid value"},
        {{"generate", "--count", "1", "--size", "4x4", "--kinds", "Wall,Dragon", "--out", "x"}, "'Dragon'"},
        {{"generate", "--count", "1", "--size", "4x4", "--kinds", "BossSleepy", "--out", "x"},
         "'BossSleepy'"},
        {{"generate", "--count", "1", "--size", "4x4", "--min-swipes", "5", "--max-swipes", "3", "--out",
          "x"},
         "larger than"},
        {{"generate", "--count", "1", "--size", "4x4", "--out", "x", "--prefix", "../up"}, "--prefix"},
    };
    for (const auto& c : cases) {
        RunResult run = Run(c.args);
        EXPECT_EQ(run.status, 2) << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}

TEST_F(ToolTest, AnalyticsPrintsRowsAndTheirSummary) {
    const fs::path data = _dir / "data";
    {
        // The inner block closes the store before the tool opens the same file.
        Services::AnalyticsStore store(data / Services::AnalyticsStore::FileName,
                                       Services::AnalyticsStore::Mode::ReadWrite);
        store.Append({"2026-01-01T00:00:00.000Z", "levelStarted", "DefaultLevel", 12, std::nullopt, 0,
                      "Lock Level_Lock", ""});
        store.Append({"2026-01-01T00:00:01.000Z", "adShown", "DefaultLevel", 12, std::nullopt, std::nullopt,
                      "interstitial", "ad_interstitial_afterWin"});
        store.Append({"2026-01-01T00:00:02.000Z", "levelCompleted", "DefaultLevel", 12, std::nullopt, 0,
                      "Lock Level_Lock", ""});
    }
    RunResult rows = Run({"analytics", "--data-dir", data.string()});
    ASSERT_EQ(rows.status, 0) << rows.err;
    const std::vector<std::string> lines = Lines(rows.out);
    ASSERT_EQ(lines.size(), 3u);
    // A stage that was not given and a place left empty are both printed as null, while a score of
    // 0 stays 0.
    EXPECT_EQ(lines[0],
              R"({"time":"2026-01-01T00:00:00.000Z","event":"levelStarted","tag":"DefaultLevel","level":12,)"
              R"("stage":null,"score":0,"info":"Lock Level_Lock","place":null})");
    EXPECT_EQ(Json::parse(lines[1])["place"], "ad_interstitial_afterWin");

    RunResult summary = Run({"analytics", "--summary", "--data-dir", data.string()});
    ASSERT_EQ(summary.status, 0) << summary.err;
    const std::vector<std::string> table = Lines(summary.out);
    // A heading and one row, because the three events share their tag and level.
    ASSERT_EQ(table.size(), 2u) << summary.out;
    // Split at white space, so the padding of the columns does not matter. The empty braces below
    // stand for the end iterator.
    std::istringstream words(table[1]);
    EXPECT_EQ(std::vector<std::string>(std::istream_iterator<std::string>(words), {}),
              (std::vector<std::string>{"DefaultLevel", "12", "1", "1", "0", "0", "1"}));
}

namespace {

// Runs SQL on a new or existing file, failing the test on an error.
void Sql(const fs::path& file, const std::string& sql) {
    // The ASSERT macros return from this helper alone, so a caller goes on after a failure, but
    // the test is marked as failed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message belongs to SQLite, so it is copied before it is freed. Freeing and closing come
    // before the check, so that a failing statement leaves no connection open; sqlite3_free
    // accepts null.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << message << "\n" << sql.substr(0, 200);
}

// The game's own table, made by the game's own store.
void MakeAnalyticsFile(const fs::path& folder) {
    // The store is closed when the function returns, and its one row has id 1. Rows that a test
    // adds by SQL follow from 2.
    Services::AnalyticsStore store(folder / Services::AnalyticsStore::FileName,
                                   Services::AnalyticsStore::Mode::ReadWrite);
    store.Append({"2026-01-01T00:00:00.000Z", "levelStarted", "DefaultLevel", 1, std::nullopt, 0,
                  "Default Level_001", ""});
}

}  // namespace

// Files that are not the game's are refused whole (a view over an endless query once filled the disk);
// rows the game could not have written are refused by id, and the rows around them still print.
TEST_F(ToolTest, AnalyticsReadsOnlyTheGamesTableAndRefusesForeignRows) {
    struct FileCase {
        std::string name;
        std::string sql;
        std::string says;
    };
    // The view has the right column names but never ends, so it has to be refused for its kind and
    // before any row is read. The generated column has the right names too, but computes a huge
    // text whenever it is read.
    const FileCase files[] = {
        {"endless view",
         "CREATE VIEW reports AS WITH RECURSIVE n(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM n) "
         "SELECT id, 'x' AS time, 'levelStarted' AS event, NULL AS tag, id AS level, NULL AS stage, 0 AS "
         "score, "
         "printf('%.*c', 100000, 'x') AS info, NULL AS place FROM n",
         "'reports' is a view, not the game's table"},
        {"other columns", "CREATE TABLE reports (id INTEGER PRIMARY KEY, time TEXT, event TEXT)",
         "does not have the columns id INTEGER, time TEXT"},
        {"generated column",
         "CREATE TABLE reports (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT, event TEXT, tag TEXT, "
         "level INTEGER, stage INTEGER, score INTEGER, info TEXT GENERATED ALWAYS AS (printf('%.*c', "
         "1000000000, "
         "'x')) VIRTUAL, place TEXT)",
         "does not have the columns"},
        {"no table", "CREATE TABLE other (a)", "it has no table 'reports'"},
    };
    for (const FileCase& c : files) {
        SCOPED_TRACE(c.name);
        // Numbered by the case's place in the array, so the spaces in the case names stay out of
        // the path.
        const fs::path folder = _dir / ("file-" + std::to_string(&c - files));
        fs::create_directories(folder);
        Sql(folder / "analytics.db", c.sql);
        // The empty string stands for the plain listing. Both ways of reading need the check on
        // the table.
        for (const char* mode : {"", "--summary"}) {
            std::vector<std::string> args = {"analytics", "--data-dir", folder.string()};
            if (*mode != '\0')
                args.push_back(mode);
            RunResult run = Run(args);
            EXPECT_EQ(run.status, 2);
            // The file is refused before anything is printed.
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
            EXPECT_NE(run.err.find("is not an analytics file"), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        }
    }

    const fs::path data = _dir / "rows";
    MakeAnalyticsFile(data);
    const std::string insert =
        "INSERT INTO reports (time, event, tag, level, stage, score, info, place) VALUES ";
    // The rows get the ids 2 to 7, and only the last is sound. The blob cast to text ends in the
    // byte ff, which UTF-8 never uses, at position 5 counted from 0. SQLite keeps the word four as
    // text in an integer column and keeps blobs as blobs in a text column, so the wrong types
    // really reach the reader.
    Sql(data / "analytics.db",
        insert + "('t2', 'levelStarted', 'DefaultLevel', 2, NULL, 0, CAST(X'4c6576656cff' AS TEXT), NULL);" +
            insert + "('t3', 'levelStarted', 'DefaultLevel', 3, NULL, 0, printf('%.*c', 5000, 'x'), NULL);" +
            insert + "('t4', 'levelStarted', 'DefaultLevel', 'four', NULL, 0, 'Level_004', NULL);" + insert +
            "('t5', 'levelStarted', X'41', 5, NULL, 0, 'Level_005', NULL);" + insert +
            "('t6', X'00', 'DefaultLevel', 6, NULL, 0, 'Level_006', NULL);" + insert +
            "('t7', 'levelCompleted', 'DefaultLevel', 7, NULL, 0, 'Level_007', NULL);");
    RunResult run = Run({"analytics", "--data-dir", data.string()});
    // The status reports the refused rows although others were printed.
    EXPECT_EQ(run.status, 2);
    const std::vector<std::string> printed = Lines(run.out);
    ASSERT_EQ(printed.size(), 2u) << run.out;
    EXPECT_EQ(Json::parse(printed[0])["level"], 1);
    EXPECT_EQ(Json::parse(printed[1])["level"], 7);
    const std::vector<std::string> refused = Lines(run.err);
    ASSERT_EQ(refused.size(), 5u) << run.err;
    const char* reasons[] = {"row id 2 refused: member 'info' is not valid UTF-8 (byte 5)",
                             "row id 3 refused: a value is longer than 4096 bytes",
                             "row id 4 refused: member 'level' is not an integer",
                             "row id 5 refused: member 'tag' is not a text",
                             "row id 6 refused: member 'event' is not a text"};
    for (size_t i = 0; i < refused.size(); ++i)
        EXPECT_NE(refused[i].find(reasons[i]), std::string::npos) << refused[i];

    RunResult summary = Run({"analytics", "--summary", "--data-dir", data.string()});
    EXPECT_EQ(summary.status, 2);
    // The heading and the rows for levels 1 and 7: refused rows do not count towards the summary.
    EXPECT_EQ(Lines(summary.out).size(), 3u) << summary.out;
    EXPECT_EQ(Lines(summary.err).size(), 5u) << summary.err;
}

// What stands where analytics.db should be is named; a file the tool may not add its companions
// beside (a read-only folder, the game not running) is still read.
TEST_F(ToolTest, AnalyticsSaysWhatStandsInPlaceOfTheFile) {
    // Each case brings the function that puts its object in place of the file, given the full
    // path.
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;
        std::string says;
    };
    // Reading the pipe would wait for ever and reading the device would never end, so the kind has
    // to be found out first. The device is reached through a symbolic link, so the link has to be
    // followed.
    const Case cases[] = {
        {"directory", [](const fs::path& file) { fs::create_directories(file); }, "is a directory"},
        {"named pipe", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
         "is a named pipe"},
        {"device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }, "is a device"},
    };
    for (const Case& c : cases) {
        const fs::path folder = _dir / c.name;
        fs::create_directories(folder);
        c.make(folder / "analytics.db");
        RunResult run = Run({"analytics", "--data-dir", folder.string()});
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find("analytics.db: " + c.says + ", not an analytics file"), std::string::npos)
            << c.name << ": " << run.err;
    }

    // The file alone, as the game leaves it after a clean exit, in a folder the reader cannot write to.
    const fs::path folder = _dir / "read-only";
    MakeAnalyticsFile(folder);
    // Makes sure of the starting point: a shared-memory file left by the store would make the
    // check at the end meaningless.
    ASSERT_FALSE(fs::exists(folder / "analytics.db-shm"));
    // The other user must be able to pass through the parent folder to reach the one being read.
    fs::permissions(_dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // Nobody may write here, so SQLite cannot create its companion files beside the database.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Permissions do not bind the super-user: read as an ordinary one.
    const std::string asOrdinaryUser =
        geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // The shell opens the error file before it starts the prefix, so this still works when the
    // tool itself runs as a user who may not write to the folder.
    RunResult run = Run({"analytics", "--data-dir", folder.string()}, asOrdinaryUser);
    // Write access comes back before the checks, so the folder can be removed whatever they find.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.out).size(), 1u) << run.out;
    EXPECT_FALSE(fs::exists(folder / "analytics.db-shm"));
}

TEST_F(ToolTest, AnalyticsRefusesMissingFilesAndBadArguments) {
    RunResult missing = Run({"analytics", "--data-dir", (_dir / "empty").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("analytics.db: no such file"), std::string::npos) << missing.err;
    // Asking for rows must not create the folder or an empty file in it.
    EXPECT_FALSE(fs::exists(_dir / "empty"));

    RunResult bad = Run({"analytics", "--rows"});
    // An option the command does not know is an error and is named, not skipped.
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("unknown argument '--rows'"), std::string::npos) << bad.err;

    RunResult help = Run({"analytics", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--summary"), std::string::npos);
}

// A small content folder: an ordinary group whose fourth level needs 8 swipes among levels of one or
// two, a one-level group, a magnet level and a bonus slot.
TEST_F(ToolTest, ReportDrawsTheCurveMarksTheOutlierAndSetsPlayersBesideEachLevel) {
    const fs::path data = _dir / "data";
    {
        Services::AnalyticsStore store(data / Services::AnalyticsStore::FileName,
                                       Services::AnalyticsStore::Mode::ReadWrite);
        // All rows carry level number 4, so the report can tell Level_059 and Level_004 apart only
        // by the name in the info text.
        const auto row = [&store](const char* time, const char* event, const char* info) {
            store.Append({time, event, "DefaultLevel", 4, std::nullopt, std::nullopt, info, ""});
        };
        row("2026-01-01T10:00:00.000Z", "levelStarted", "Default Level_059");
        row("2026-01-01T10:00:05.000Z", "undo", "");
        row("2026-01-01T10:00:06.000Z", "hint", "up");
        row("2026-01-01T10:00:07.000Z", "hint", "left");
        row("2026-01-01T10:00:09.000Z", "levelRestarted", "Default Level_059");
        // Two hours later: the first session ended on Level_059.
        row("2026-01-01T12:00:00.000Z", "levelStarted", "Default Level_059");
        row("2026-01-01T12:00:30.000Z", "levelCompleted", "Default Level_059");
        row("2026-01-01T12:00:31.000Z", "levelStarted", "Default Level_004");
    }
    const fs::path out = _dir / "report";
    const RunResult done =
        Run({"report", (kFixtures / "report").string(), "--out", out.string(), "--analytics", data.string()});
    ASSERT_EQ(done.status, 0) << done.err;
    const Json line = Json::parse(done.out);
    EXPECT_EQ(line["levels"], 8);
    EXPECT_GE(line["outliers"], 1);
    const std::string page = ReadText(out / "index.html");
    // The namespace of SVG is a name and is not fetched, so it may be the first such text in the
    // page. A link or script before it would move the first match and fail.
    EXPECT_EQ(page.find("http"), page.find("http://www.w3.org/2000/svg")) << "the page must need no network";
    // The last four measures come from the analytics file and would have no data without it.
    for (const char* measure :
         {"minSwipes", "deadShare", "randomWin", "optimalFirstMoves", "reachable (log10)", "completion rate",
          "undo per start", "hints per start", "sessions ended"})
        EXPECT_NE(page.find(std::string("<svg class=\"plot\" data-measure=\"") + measure + "\""),
                  std::string::npos)
            << measure;
    EXPECT_NE(page.find("<svg class=\"shares\""), std::string::npos);
    EXPECT_NE(page.find("<circle class=\"special\""), std::string::npos) << "the magnet level is marked";

    // The outlier table names Level_059 as harder by its fewest swipes (8 against one or two).
    const size_t table = page.find("<table class=\"outliers\">");
    ASSERT_NE(table, std::string::npos);
    // Cuts out this one table, because the same level names also stand in other parts of the page.
    const std::string outliers = page.substr(table, page.find("</table>", table) - table);
    EXPECT_NE(
        outliers.find("<tr class=\"harder\"><td>Level_059</td><td>Group 1</td><td>minSwipes</td><td>8</td>"),
        std::string::npos)
        << outliers;
    // An ordinary level of the same folder must not be marked.
    EXPECT_EQ(outliers.find("Level_001"), std::string::npos);

    // Players: two starts, one completion, one restart, one undo, two hints, two sessions ended
    // (the pause and the end of the file, on Level_004).
    const size_t row = page.find("<td>Level_059</td><td>Group 1</td><td>Default</td>");
    ASSERT_NE(row, std::string::npos);
    const std::string cells = page.substr(row, page.find("</tr>", row) - row);
    // One completion for two starts gives the 0.50. Of the two ended sessions only the first
    // counts here; the other belongs to Level_004.
    EXPECT_NE(cells.find("<td>2</td><td>0.50</td><td>1</td><td>0</td><td>1</td><td>2</td><td>1</td>"),
              std::string::npos)
        << cells;
    const size_t last = page.find("<td>Level_004 (tutorial)</td>");
    ASSERT_NE(last, std::string::npos);
    // One start and no completion, and the last session ended here because the file stops after
    // that start.
    EXPECT_NE(page.substr(last, page.find("</tr>", last) - last)
                  .find("<td>1</td><td>0.00</td><td>0</td><td>0</td>"
                        "<td>0</td><td>0</td><td>1</td>"),
              std::string::npos);

    // A folder of files collected from two players: each file is a player of its own.
    const fs::path collected = _dir / "collected";
    // The copies have names of their own, so the report has to take every database in the folder
    // and not just one called analytics.db.
    fs::create_directories(collected);
    fs::copy_file(data / Services::AnalyticsStore::FileName, collected / "phone-1.db");
    fs::copy_file(data / Services::AnalyticsStore::FileName, collected / "phone-2.db");
    const RunResult both = Run({"report", (kFixtures / "report").string(), "--out", (_dir / "both").string(),
                                "--analytics", collected.string()});
    ASSERT_EQ(both.status, 0) << both.err;
    const std::string twice = ReadText(_dir / "both" / "index.html");
    const size_t twiceRow = twice.find("<td>Level_059</td><td>Group 1</td><td>Default</td>");
    ASSERT_NE(twiceRow, std::string::npos);
    // The counts double and the rate stays, 2 of 4 being 0.50 again. The 2 at the end needs the
    // files kept apart: in one merged timeline the two equal pauses would fall together and count
    // once.
    EXPECT_NE(twice.substr(twiceRow, twice.find("</tr>", twiceRow) - twiceRow)
                  .find("<td>4</td><td>0.50</td><td>2</td><td>0</td><td>2</td><td>4</td><td>2</td>"),
              std::string::npos);
}

TEST_F(ToolTest, ReportRefusesBadUsageAndUnreadableInput) {
    const std::string folder = (kFixtures / "report").string();
    const std::string out = (_dir / "out").string();
    // The rows go from missing arguments through one folder too many, bad numbers, an option
    // without its value and an unknown option to inputs that do not exist. The last gives a file
    // where a folder is expected.
    const std::vector<std::vector<std::string>> cases = {
        {"report"},
        {"report", folder},
        {"report", "--out", out},
        {"report", folder, folder, "--out", out},
        {"report", folder, "--out", out, "--jobs", "0"},
        {"report", folder, "--out", out, "--explore-states", "many"},
        {"report", folder, "--out", out, "--analytics"},
        {"report", folder, "--out", out, "--frobnicate", "1"},
        {"report", (_dir / "missing").string(), "--out", out},
        {"report", folder, "--out", out, "--analytics", (_dir / "no-data").string()},
        {"report", (kFixtures / "truncated.json").string(), "--out", out},
    };
    for (const auto& args : cases) {
        const RunResult result = Run(args);
        EXPECT_EQ(result.status, 2) << args.size() << " " << args.back();
        // The wording is left open here; only silence is a failure.
        EXPECT_FALSE(result.err.empty());
    }
    // All of the refused runs that name an output folder name this one, so a single check shows
    // that none of them wrote a page.
    EXPECT_FALSE(fs::exists(_dir / "out" / "index.html"));
}

// Runs the real mergeway-tool binary's simulate and hint commands on stage fixtures: the board simulate
// prints after the swipes (and undos), the hint's answer, and one clear error line with exit status 2
// for bad input.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "engine/store/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kFixtures = fs::path(MERGEWAY_TEST_DATA_DIR) / "fixtures";

struct RunResult {
    // Stays -1 when the command could not be started or did not end by exiting, a value no exit
    // status can have.
    int status = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of any argument. Inside single quotes the shell changes nothing, so the
// JSON of --seed passes as it is; a single quote closes the string, is added escaped and opens it
// again: it's becomes 'it'\''s'.
std::string Quote(const std::string& arg) {
    std::string quoted(1, '\'');
    for (char c : arg) {
        if (c == '\'')
            quoted.append("'\\''");
        else
            quoted.push_back(c);
    }
    quoted.push_back('\'');
    return quoted;
}

// Runs one of the tool's commands.
RunResult Tool(const std::string& name, const std::vector<std::string>& args) {
    // Has to live until the error text has been read at the end, since the file lies in this
    // folder.
    const TempDirectory folder("mergeway-simulate");
    const fs::path errPath = folder.Path() / "stderr.txt";
    std::string command = Quote(MERGEWAY_TOOL_PATH);
    // The command name goes in unquoted, so callers pass plain words such as simulate or hint.
    command.append(" ").append(name);
    for (const std::string& arg : args)
        command.append(" ").append(Quote(arg));
    // popen hands back standard output alone. Sending standard error to a file keeps the two
    // apart, so that tests can require one of them to be empty.
    command.append(" 2>").append(Quote(errPath.string()));
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer;
    size_t read = 0;
    // Reads to the end of the output before pclose; a tool with more to print than the pipe holds
    // would otherwise be cut off.
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), read);
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit status itself: an exit with 2 comes back as 512 on
    // Linux, and WEXITSTATUS turns it into 2 again. The macro has a meaning only after WIFEXITED.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read after pclose, when the tool has ended and its error text is complete.
    std::ifstream err(errPath);
    std::ostringstream text;
    text << err.rdbuf();
    result.err = text.str();
    return result;
}

RunResult Simulate(const std::vector<std::string>& args) {
    return Tool("simulate", args);
}

std::string Fixture(const std::string& name) {
    return (kFixtures / name).string();
}

TEST(Simulate, PlaysEveryKindThroughTheEngine) {
    const RunResult run = Simulate({Fixture("obstacles.json"), "--swipes", "right,up,down,left"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Right: the rear 1 merges into the front one at the wall, the key opens the lock, the moving wall
    // uses the magnet up and stops behind the 3. Up: the moving wall rests on the gate's cell, held by
    // the 2. Down: the 2 passes the gate and becomes 4. Left: everything slides to the left edge.
    const Json expected = Json::parse(R"({"size":[4,3],
        "entities":[{"type":"Block","position":[0,1],"value":4},
                    {"type":"Wall","position":[3,2],"value":0},
                    {"type":"MovingWall","position":[0,0],"value":0},
                    {"type":"Block","position":[1,0],"value":3},
                    {"type":"BossMergeTarget","position":[-1,-1],"value":9}],
        "won":false,
        "swipes":[{"direction":"right","moved":true,"steps":2,"merges":1},
                  {"direction":"up","moved":true,"steps":1,"merges":0},
                  {"direction":"down","moved":true,"steps":1,"merges":0},
                  {"direction":"left","moved":true,"steps":2,"merges":0}]})");
    // Compared as parsed JSON, so spacing and the order of keys do not matter, but the order of
    // entities and swipes does.
    EXPECT_EQ(Json::parse(run.out), expected) << run.out;
    EXPECT_EQ(run.out.back(), '\n');
    // The first line break being the last character means there is exactly one.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line of JSON";
}

TEST(Simulate, ReportsTheWinAndIgnoresLaterSwipes) {
    // Directions are given in mixed case and reported in lower case. The win comes with the second
    // swipe, so the report has two entries for four swipes: the two merges of "left" turn the
    // three blocks into one.
    const RunResult run = Simulate({Fixture("win_in_one.json"), "--swipes", "Up,LEFT,right,down"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json expected = Json::parse(R"({"size":[3,1],
        "entities":[{"type":"Block","position":[0,0],"value":3}],
        "won":true,
        "swipes":[{"direction":"up","moved":false,"steps":0,"merges":0},
                  {"direction":"left","moved":true,"steps":2,"merges":2}]})");
    EXPECT_EQ(Json::parse(run.out), expected) << run.out;
}

TEST(Simulate, WithoutSwipesPrintsTheBoardAsBuilt) {
    const RunResult run = Simulate({Fixture("win_in_one.json")});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json output = Json::parse(run.out);
    EXPECT_EQ(output["entities"].size(), 3u);
    EXPECT_EQ(output["won"], false);
    // The list is still printed, as an empty array.
    EXPECT_EQ(output["swipes"], Json::array());
}

TEST(Simulate, PlaysAPaintStageUnderThePaintRules) {
    // Without a stored levelType the derived one picks the rules: the 2 paints two cells and runs dry
    // before the last one, so the stage is not won though one block is left.
    const RunResult run = Simulate({Fixture("paint.json"), "--swipes", "right"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json expected = Json::parse(R"({"size":[5,1],
        "entities":[{"type":"BossPaint","position":[-1,-1],"value":0},
                    {"type":"Block","position":[3,0],"value":0},
                    {"type":"Wall","position":[4,0],"value":0}],
        "won":false,
        "swipes":[{"direction":"right","moved":true,"steps":3,"merges":0}]})");
    EXPECT_EQ(Json::parse(run.out), expected) << run.out;

    // A stored levelType is taken as it stands.
    const RunResult stored = Simulate({Fixture("paint_stored_default.json"), "--swipes", "right"});
    ASSERT_EQ(stored.status, 0) << stored.err;
    EXPECT_EQ(Json::parse(stored.out)["won"], true) << "the base rule: one block left";
    // Under the base rule the block keeps its 2, where the paint rules above brought it down to 0.
    EXPECT_EQ(Json::parse(stored.out)["entities"][1]["value"], 2);
}

TEST(Simulate, MergeTargetDropsAreFixedByTheSeed) {
    const std::vector<std::string> swipes = {Fixture("merge_target.json"), "--swipes",
                                             "right,left,right,left"};
    // An empty seed leaves the option out, so the same helper covers the default. Output that is
    // empty is read as {}, which lets the checks report the failure instead of the parser
    // throwing.
    const auto withSeed = [&](const std::string& seed) {
        std::vector<std::string> args = swipes;
        if (!seed.empty()) {
            args.push_back("--seed");
            args.push_back(seed);
        }
        const RunResult run = Simulate(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return Json::parse(run.out.empty() ? "{}" : run.out);
    };
    const Json byDefault = withSeed("");
    ASSERT_TRUE(byDefault.contains("entities"));
    // Four swipes that moved something without reaching 9: two blocks dropped, listed after the others.
    int blocks = 0;
    for (const Json& entity : byDefault["entities"]) {
        if (entity["type"] == "Block")
            ++blocks;
    }
    EXPECT_EQ(blocks, 4) << byDefault;
    EXPECT_EQ(byDefault["won"], false);
    // Pins the default state to these numbers: changing it in the program changes the drops and
    // fails here.
    EXPECT_EQ(withSeed(R"({"s0":-84652898,"s1":1108502381,"s2":626203079,"s3":1209481446})"), byDefault)
        << "the default is the fresh game's state";
    const std::string other = R"({"s0":1,"s1":2,"s2":3,"s3":4})";
    // Asks that a seed repeats its own result, not that two seeds differ.
    EXPECT_EQ(withSeed(other), withSeed(other));
}

struct BadInput {
    const char* name;
    std::vector<std::string> args;
    const char* problem;  // a part of the error line
    // False for the cases whose error is about an option or about having no file at all.
    bool namesFile = true;
};

// GoogleTest finds this by the type's namespace and uses it to show the parameter; without it a
// failure would print the struct's raw bytes.
void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.name;
}

class SimulateBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(SimulateBadInput, GivesOneErrorLineAndStatusTwo) {
    const BadInput& input = GetParam();
    std::vector<std::string> args;
    // An argument that starts with "fixtures/" (9 characters) becomes a full path:
    // "fixtures/level.json" turns into Fixture("level.json"). Others, such as "--swipes", pass
    // unchanged.
    for (const std::string& arg : input.args)
        args.push_back(arg.rfind("fixtures/", 0) == 0 ? Fixture(arg.substr(9)) : arg);
    const RunResult run = Simulate(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Must stop the test here: for an empty string size() - 1 wraps round to npos, which is also
    // what find returns, so the one-line check below would pass.
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_NE(run.err.find(input.problem), std::string::npos) << run.err;
    if (input.namesFile) {
        // Reads args[0], so a case with no arguments needs namesFile set to false. The bare file
        // name is looked for, whatever folder is printed before it.
        EXPECT_NE(run.err.find(fs::path(args[0]).filename().string()), std::string::npos) << run.err;
    }
}

// The name of each case becomes part of the test's name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Tool, SimulateBadInput,
    testing::Values(
        BadInput{"Malformed", {"fixtures/malformed.json"}, "not valid JSON"},
        BadInput{"UnknownKind", {"fixtures/unknown_kind.json"}, "unknown entity kind \"Teleporter\""},
        BadInput{"NegativePosition", {"fixtures/negative_position.json"}, "entities[1]: Block at (0, -1)"},
        BadInput{"BeyondTheEdge", {"fixtures/beyond_edge.json"}, "Wall at (2, 0) lies off the 2x2 board"},
        BadInput{"LevelFile", {"fixtures/level.json"}, "a level file"},
        BadInput{"MissingFile", {"fixtures/no_such_stage.json"}, "cannot open"},
        BadInput{"UnknownDirection",
                 {"fixtures/win_in_one.json", "--swipes", "up,sideways"},
                 "unknown direction 'sideways'"},
        BadInput{"SwipesWithoutList", {"fixtures/win_in_one.json", "--swipes"}, "--swipes needs", false},
        BadInput{
            "SeedNotAState", {"fixtures/win_in_one.json", "--seed", R"({"s0":1,"s1":2})"}, "--seed", false},
        BadInput{"SeedWithoutState", {"fixtures/win_in_one.json", "--seed"}, "--seed needs", false},
        BadInput{"NoFile", {}, "no stage file", false}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(Simulate, HelpDescribesBothForms) {
    const RunResult run = Simulate({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--seed STATE"), std::string::npos);
    EXPECT_NE(run.out.find("BossMergeTarget"), std::string::npos);
    // The fragment is matched character by character, so a space added to the help's example fails
    // here. Positions in a stage file are x/y objects, while the printed board uses pairs.
    EXPECT_NE(run.out.find(R"("entities":[{"type":"Block","position":{"x":0,"y":0},"extraValue":1})"),
              std::string::npos);
    EXPECT_NE(run.out.find(R"("swipes":[{"direction":"up","moved":true,"steps":3,"merges":1})"),
              std::string::npos);
}

// The board of a run without its swipe reports.
Json Board(const RunResult& run) {
    Json board = Json::parse(run.out);
    // Two ways to the same board have different reports: "right,up,undo,down" lists four entries,
    // "right,down" two.
    board.erase("swipes");
    return board;
}

TEST(Simulate, UndoTakesBackTheLastSwipeThatMoved) {
    // The undo cancels "up", which did move something, leaving right and down.
    const RunResult undone = Simulate({Fixture("obstacles.json"), "--swipes", "right,up,undo,down"});
    ASSERT_EQ(undone.status, 0) << undone.err;
    const RunResult direct = Simulate({Fixture("obstacles.json"), "--swipes", "right,down"});
    ASSERT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(Board(undone), Board(direct));
    // An undo has its own place in the report, here the third, and says "undone" instead of
    // "moved".
    EXPECT_EQ(Json::parse(undone.out)["swipes"][2], Json::parse(R"({"direction":"undo","undone":true})"));

    // At the start there is nothing to take back; a swipe that moved nothing is no step.
    const RunResult atStart = Simulate({Fixture("win_in_one.json"), "--swipes", "undo,up,undo"});
    ASSERT_EQ(atStart.status, 0) << atStart.err;
    EXPECT_EQ(Json::parse(atStart.out)["swipes"][0]["undone"], false);
    EXPECT_EQ(Json::parse(atStart.out)["swipes"][2]["undone"], false);
}

TEST(Simulate, AnUndoneMergeTargetSwipeDropsTheSameBlocksAgain) {
    // Replaying "left" must give the same drops, so the undo has to restore the random state along
    // with the board.
    const RunResult undone = Simulate({Fixture("merge_target.json"), "--swipes", "right,left,undo,left"});
    ASSERT_EQ(undone.status, 0) << undone.err;
    const RunResult direct = Simulate({Fixture("merge_target.json"), "--swipes", "right,left"});
    ASSERT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(Board(undone), Board(direct));
    // Without a drop the comparison above would hold whatever the undo did to the random state.
    EXPECT_GT(Board(direct)["entities"].size(), 3u) << "the second swipe drops blocks";
}

TEST(Hint, PrintsTheFirstMoveOfAShortestWinAfterTheSwipes) {
    const RunResult start = Tool("hint", {Fixture("win_in_one.json")});
    ASSERT_EQ(start.status, 0) << start.err;
    const Json hint = Json::parse(start.out);
    EXPECT_EQ(hint["swipesToWin"], 1);
    // The hinted direction is played instead of being compared with a fixed one, so any direction
    // that wins will do.
    const RunResult played =
        Simulate({Fixture("win_in_one.json"), "--swipes", hint["direction"].get<std::string>()});
    EXPECT_EQ(Json::parse(played.out)["won"], true) << "the hinted swipe wins";
    EXPECT_EQ(start.out.find('\n'), start.out.size() - 1) << "one line of JSON";

    // A level file's stage, after swipes and an undo.
    const RunResult level = Tool("hint", {Fixture("level.json"), "--stage", "0", "--swipes", "up,undo"});
    ASSERT_EQ(level.status, 0) << level.err;
    EXPECT_TRUE(Json::parse(level.out)["direction"].is_string()) << level.out;

    // A board already won is an answer, not an error: status 0, a null direction and a reason.
    const RunResult won = Tool("hint", {Fixture("win_in_one.json"), "--swipes", "left"});
    ASSERT_EQ(won.status, 0) << won.err;
    EXPECT_TRUE(Json::parse(won.out)["direction"].is_null());
    EXPECT_TRUE(Json::parse(won.out)["reason"].is_string());
}

TEST(Hint, ALostBoardHasNoDirectionAndBadInputIsRefused) {
    const TempDirectory folder("mergeway-hint");
    const std::string lost = (folder.Path() / "lost.json").string();
    // The unnamed stream closes with the statement, so the tool finds the whole file.
    std::ofstream(lost) << R"({"size":{"x":3,"y":2},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":2,"y":1},"extraValue":2}]})";
    const RunResult run = Tool("hint", {lost});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json answer = Json::parse(run.out);
    EXPECT_TRUE(answer["direction"].is_null());
    EXPECT_NE(answer["reason"].get<std::string>().find("undo or restart"), std::string::npos);

    // The first entry spells out its type because the loop cannot deduce it from nested braces;
    // the last one stands for no arguments at all.
    for (const std::vector<std::string>& args : {std::vector<std::string>{lost, "--swipes", "up,sideways"},
                                                 {lost, "--stage", "1"},
                                                 {lost, "--seed", "{}"},
                                                 {Fixture("level.json"), "--stage", "99"},
                                                 {}}) {
        const RunResult bad = Tool("hint", args);
        EXPECT_EQ(bad.status, 2) << bad.out;
        EXPECT_NE(bad.err.find("mergeway-tool hint: "), std::string::npos) << bad.err;
    }
}

}  // namespace

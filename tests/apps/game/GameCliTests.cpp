// Runs the real mergeway binary: command line, headless frames and the saved-progress file.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/RunProcess.h"

namespace fs = std::filesystem;
using TestSupport::RunProcess;

namespace {

// Each test starts the binary as a process of its own and judges it by what is left afterwards:
// the exit status, the two output streams and the files under the test's folder.
class GameCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::path(::testing::TempDir()) /
               ("mergeway-cli-" + std::to_string(getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Takes the options without the program name. The list is a copy, so the path of the binary
    // can be put in front of it; `env` holds entries of the form NAME=value.
    TestSupport::ProcessResult Game(std::vector<std::string> args, std::vector<std::string> env = {}) {
        args.insert(args.begin(), MERGEWAY_GAME_PATH);
        return RunProcess(args, env);
    }

    fs::path _dir;
};

TEST_F(GameCliTest, HelpAndVersion) {
    auto help = Game({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--data-dir DIR"), std::string::npos);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);

    auto version = Game({"--version"});
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(version.out.rfind("mergeway ", 0), 0u) << version.out;
}

TEST_F(GameCliTest, BadArgumentsExitTwoWithOneClearLine) {
    // Covered are options without their value, values of the wrong kind and combinations that do
    // not fit. The second seed lacks s3 of the four state words, and --headless is refused alone
    // although it runs with --frames 1 in the tests below.
    const std::vector<std::vector<std::string>> cases = {
        {"--no-such-option"}, {"--frames"},
        {"--frames", "ten"},  {"--frames", "-1"},
        {"--data-dir"},       {"--script"},
        {"--screenshot"},     {"--level"},
        {"--bench-frames"},   {"--seed"},
        {"--seed", "42"},     {"--seed", R"({"s0":1,"s1":2,"s2":3})"},
        {"--headless"},       {"--headless", "--frames", "1", "--screenshot", "shot.png"},
    };
    for (const auto& args : cases) {
        auto result = Game(args);
        EXPECT_EQ(result.status, 2) << testing::PrintToString(args);
        EXPECT_NE(result.err.find("mergeway: "), std::string::npos) << result.err;
        // Errors belong on the error stream alone, so a caller reading the output gets nothing.
        EXPECT_TRUE(result.out.empty());
    }
}

TEST_F(GameCliTest, HelpNamesEveryOptionAndScriptCommand) {
    auto help = Game({"--help"});
    // Where an option or command takes arguments, their placeholders are matched too, so rewording
    // either in the help means changing it here.
    for (const char* word : {"--script FILE", "--screenshot PATH", "--seed STATE", "--level FILE",
                             "--bench-frames FILE", "--safe-area L,T,R,B", "--dev", "--settings-window",
                             "wait SECONDS", "swipe DIRECTION", "tap X Y", "key NAME", "screenshot PATH",
                             "quit", "tap-ui ELEMENT", "wait-ui ELEMENT [SECONDS]", "ui-tree PATH"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

// A bad script is refused before anything starts: exit 2, the file and line named, no store opened.
TEST_F(GameCliTest, BadScriptLinesAreNamedBeforeTheGameStarts) {
    struct Case {
        std::string script;
        int line;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"jump\n", 1, "unknown command 'jump'"},
        {"# ok\n\nwait\n", 3, "'wait' takes"},
        {"wait 1\nwait -1\n", 2, "'-1' is not a number of seconds"},
        {"wait soon\n", 1, "'soon' is not a number"},
        {"swipe north\n", 1, "unknown direction 'north'"},
        {"swipe\n", 1, "'swipe' takes"},
        {"tap 10\n", 1, "'tap' takes"},
        {"tap 10 x\n", 1, "'x' is not a pixel coordinate"},
        {"key f13\n", 1, "unknown key 'f13'"},
        {"screenshot   \n", 1, "needs a file"},
        {"quit now\n", 1, "'quit' takes"},
        {"Swipe up\n", 1, "unknown command 'Swipe'"},
        {"tap-ui\n", 1, "'tap-ui' takes"},
        {"tap-ui a b\n", 1, "'tap-ui' takes"},
        {"wait-ui levelUI soon\n", 1, "'soon' is not a number"},
        {"wait-ui\n", 1, "'wait-ui' takes"},
        {"ui-tree\n", 1, "needs a file"},
    };
    for (const Case& c : cases) {
        // The same file is rewritten for each case. The temporary stream closes at the end of its
        // statement, so the text is on disk before the game starts.
        const fs::path script = _dir / "bad.txt";
        { std::ofstream(script) << c.script; }
        const fs::path data = _dir / "data";
        auto result = Game({"--headless", "--script", script.string(), "--data-dir", data.string()});
        EXPECT_EQ(result.status, 2) << c.script;
        EXPECT_NE(result.err.find(script.string() + ":" + std::to_string(c.line) + ": "), std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        // The data folder is shared by all cases, so a store opened by any of them would be
        // noticed here.
        EXPECT_FALSE(fs::exists(data / "progress.db")) << c.script;
    }
}

TEST_F(GameCliTest, UnreadableScriptOrLevelIsAUsageError) {
    const fs::path missing = _dir / "missing.txt";
    auto script = Game({"--headless", "--script", missing.string(), "--data-dir", (_dir / "data").string()});
    EXPECT_EQ(script.status, 2);
    EXPECT_NE(script.err.find(missing.string() + ": cannot open"), std::string::npos) << script.err;

    // On Linux a directory can be opened for reading and fails only when it is read, so it is a
    // case apart from the missing file.
    auto directory = Game({"--headless", "--script", _dir.string(), "--data-dir", (_dir / "data").string()});
    EXPECT_EQ(directory.status, 2);
    EXPECT_NE(directory.err.find("is a directory"), std::string::npos) << directory.err;

    const fs::path level = _dir / "level.json";
    { std::ofstream(level) << R"({"size":{"x":3}})"; }
    // The level file is valid JSON, but its size has no y, so the refusal comes from reading it as
    // a level. The message must name both the option and the path.
    auto broken = Game(
        {"--headless", "--frames", "1", "--level", level.string(), "--data-dir", (_dir / "data").string()});
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find("--level " + level.string()), std::string::npos) << broken.err;
    EXPECT_FALSE(fs::exists(_dir / "data" / "progress.db"));
}

TEST_F(GameCliTest, HeadlessFramesOpenTheStoreInTheDataDirectory) {
    // SetUp() creates only the parent, so the game has to make this folder itself.
    fs::path data = _dir / "data";
    auto result = Game({"--headless", "--frames", "10", "--data-dir", data.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::exists(data / "progress.db"));
}

TEST_F(GameCliTest, DefaultDataDirectoryFollowsXdgThenHome) {
    // Neither the xdg folder nor the mergeway folder below it exists beforehand.
    auto xdg = Game({"--headless", "--frames", "1"}, {"XDG_DATA_HOME=" + (_dir / "xdg").string()});
    EXPECT_EQ(xdg.status, 0) << xdg.err;
    EXPECT_TRUE(fs::exists(_dir / "xdg" / "mergeway" / "progress.db"));

    // An empty or relative XDG_DATA_HOME is ignored: the fallback under HOME is used.
    for (const char* xdgValue : {"", "relative/xdg"}) {
        // Without this, the store left by the empty value would satisfy the check for the relative
        // one.
        fs::remove_all(_dir / "home");
        auto home = Game({"--headless", "--frames", "1"},
                         {std::string("XDG_DATA_HOME=") + xdgValue, "HOME=" + (_dir / "home").string()});
        EXPECT_EQ(home.status, 0) << home.err;
        EXPECT_TRUE(fs::exists(_dir / "home" / ".local" / "share" / "mergeway" / "progress.db")) << xdgValue;
        // A relative path, so this looks in the working directory of the test process.
        EXPECT_FALSE(fs::exists("relative"));
    }
}

TEST_F(GameCliTest, UnusableDataDirectoryIsAClearError) {
    fs::path file = _dir / "not-a-directory";
    { std::ofstream(file) << "x"; }
    // A folder cannot be created below a regular file, whatever the user's rights, so this fails
    // even for root.
    auto result = Game({"--headless", "--frames", "1", "--data-dir", (file / "sub").string()});
    // Status 1 and not 2: the arguments are well formed, and the failure comes from the file
    // system.
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("mergeway: "), std::string::npos) << result.err;
}

}  // namespace

// Runs the real mergeway binary: command line, headless frames and the saved-progress file.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/RunProcess.h"

namespace fs = std::filesystem;
using TestSupport::RunProcess;

namespace {

class GameCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir =
            fs::path(::testing::TempDir()) /
            ("mergeway-cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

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
    EXPECT_EQ(version.out.rfind("mergeway ", 0), 0u) << version.out;
}

TEST_F(GameCliTest, BadArgumentsExitTwoWithOneClearLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--no-such-option"}, {"--frames"}, {"--frames", "ten"}, {"--frames", "-1"}, {"--data-dir"}};
    for (const auto& args : cases) {
        auto result = Game(args);
        EXPECT_EQ(result.status, 2) << args[0];
        EXPECT_NE(result.err.find("mergeway: "), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

TEST_F(GameCliTest, HeadlessFramesOpenTheStoreInTheDataDirectory) {
    fs::path data = _dir / "data";
    auto result = Game({"--headless", "--frames", "10", "--data-dir", data.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::exists(data / "progress.db"));
}

TEST_F(GameCliTest, DefaultDataDirectoryFollowsXdgThenHome) {
    auto xdg = Game({"--headless", "--frames", "1"}, {"XDG_DATA_HOME=" + (_dir / "xdg").string()});
    EXPECT_EQ(xdg.status, 0) << xdg.err;
    EXPECT_TRUE(fs::exists(_dir / "xdg" / "mergeway" / "progress.db"));

    auto home = Game({"--headless", "--frames", "1"}, {"XDG_DATA_HOME=", "HOME=" + (_dir / "home").string()});
    EXPECT_EQ(home.status, 0) << home.err;
    EXPECT_TRUE(fs::exists(_dir / "home" / ".local" / "share" / "mergeway" / "progress.db"));
}

TEST_F(GameCliTest, UnusableDataDirectoryIsAClearError) {
    fs::path file = _dir / "not-a-directory";
    { std::ofstream(file) << "x"; }
    auto result = Game({"--headless", "--frames", "1", "--data-dir", (file / "sub").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("mergeway: "), std::string::npos) << result.err;
}

}  // namespace

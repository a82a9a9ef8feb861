#pragma once
// The base of the tests that run the game binary: a folder of the test's own (one per test and
// process, emptied before the test and removed after it) that holds the run's data directory and
// files, and a headless run of a script there.

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/RunProcess.h"

namespace TestSupport {

class GameRunTest : public testing::Test {
protected:
    // game: the binary; folder: how the test's folder name starts (the process id and the test's
    // name follow).
    GameRunTest(std::string game, std::string folder) : _game(std::move(game)), _folder(std::move(folder)) {}

    void SetUp() override {
        _dir = std::filesystem::path(testing::TempDir()) /
               (_folder + "-" + std::to_string(getpid()) + "-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    // Runs the game headless on `script` with the test's data directory and the extra arguments.
    ProcessResult Play(const std::string& script, std::vector<std::string> extra = {}) {
        const std::filesystem::path file = _dir / "script.txt";
        std::ofstream(file) << script;
        std::vector<std::string> args = {_game,         "--headless", "--script",
                                         file.string(), "--data-dir", Data().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProcess(args, {"ALSOFT_DRIVERS=null"});
    }

    std::filesystem::path Data() const { return _dir / "data"; }

    std::filesystem::path _dir;

private:
    std::string _game;
    std::string _folder;
};

}  // namespace TestSupport

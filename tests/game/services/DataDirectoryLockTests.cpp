// The data folder's lock: one holder at a time, the folder named when it is taken, free again once
// the holder goes, and never handed on to a program the game starts.

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/services/DataDirectoryLock.h"

namespace fs = std::filesystem;
using Services::DataDirectoryLock;

namespace {

class DataDirectoryLockTest : public testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() / ("mergeway-lock-" + std::to_string(getpid()));
        fs::remove_all(_root);
    }
    void TearDown() override { fs::remove_all(_root); }

    fs::path _root;
};

TEST_F(DataDirectoryLockTest, ASecondHolderIsRefusedWithTheFolderNamedUntilTheFirstLetsGo) {
    const fs::path folder = _root / "data";
    std::optional<DataDirectoryLock> first(std::in_place, folder);
    EXPECT_TRUE(fs::exists(folder / DataDirectoryLock::FileName)) << "a missing folder is made";
    try {
        DataDirectoryLock second(folder);
        ADD_FAILURE() << "two holders of one folder";
    } catch (const DataDirectoryLock::InUse& error) {
        EXPECT_NE(std::string(error.what()).find("'" + folder.string() + "'"), std::string::npos)
            << error.what();
    }
    // Another folder is another lock.
    EXPECT_NO_THROW(DataDirectoryLock other(_root / "other"));
    first.reset();
    // The lock file stays behind; it keeps nobody out.
    EXPECT_TRUE(fs::exists(folder / DataDirectoryLock::FileName));
    EXPECT_NO_THROW(DataDirectoryLock again(folder));
}

// A child process that takes the lock, says so through a pipe, then either becomes another program
// (exec) or waits to be killed; returns its id once it holds the lock.
pid_t StartHolder(const fs::path& folder, bool becomeAnotherProgram) {
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        try {
            DataDirectoryLock lock(folder);
            if (write(ready[1], "x", 1) != 1)
                _exit(3);
            if (becomeAnotherProgram)
                execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
            pause();
        } catch (...) {
        }
        _exit(2);
    }
    close(ready[1]);
    char byte = 0;
    const bool holds = child > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    return holds ? child : -1;
}

void Kill(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

// A holder killed outright leaves the lock free, and a program the holder becomes (as the game
// starts a browser for a link) does not keep it.
TEST_F(DataDirectoryLockTest, TheLockEndsWithItsProcessAndIsNotHandedToAProgramItStarts) {
    const fs::path folder = _root / "data";
    const pid_t holder = StartHolder(folder, false);
    ASSERT_GT(holder, 0);
    EXPECT_THROW(DataDirectoryLock held(folder), DataDirectoryLock::InUse);
    Kill(holder);
    EXPECT_NO_THROW(DataDirectoryLock freed(folder));

    const pid_t program = StartHolder(folder, true);
    ASSERT_GT(program, 0);
    bool freeWhileTheProgramRuns = false;
    for (int tries = 0; tries < 200 && !freeWhileTheProgramRuns; ++tries) {
        try {
            DataDirectoryLock probe(folder);
            freeWhileTheProgramRuns = true;
        } catch (const DataDirectoryLock::InUse&) {
            usleep(10000);  // the exec has not happened yet
        }
    }
    EXPECT_TRUE(freeWhileTheProgramRuns);
    EXPECT_EQ(waitpid(program, nullptr, WNOHANG), 0) << "the program had ended";
    Kill(program);
}

TEST_F(DataDirectoryLockTest, AFolderThatCannotBeMadeIsAnError) {
    fs::create_directories(_root);
    { std::ofstream(_root / "file") << "not a folder"; }
    EXPECT_THROW(DataDirectoryLock lock(_root / "file" / "data"), DataDirectoryLock::Error);
}

}  // namespace

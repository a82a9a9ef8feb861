#pragma once
// Runs an executable as a child process (no shell), feeding it nothing on stdin and capturing its
// stdout, stderr and exit status, for end-to-end tests of the real binaries.

#include <string>
#include <vector>

#include <sys/types.h>

namespace TestSupport {

struct ProcessResult {
    int status = -1;  // exit status, or 128 + signal number when the child was killed
    std::string out;
    std::string err;
};

// argv[0] is the executable's path. extraEnvironment entries ("NAME=value") are added to (or replace
// entries of) the current environment; the child starts in workingDirectory when one is given.
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnvironment = {},
                         const std::string& workingDirectory = {});

// Starts an executable in the background, the same way, with stdout to /dev/null and stderr into the
// file `stderrFile` (created or emptied); returns its process id for the caller to signal and wait
// for. Throws when it cannot be started.
pid_t StartProcess(const std::vector<std::string>& argv, const std::string& stderrFile,
                   const std::vector<std::string>& extraEnvironment = {});

}  // namespace TestSupport

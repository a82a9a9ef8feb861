/*
 * Starts a desktop program with a web address as its argument and leaves a detached thread to
 * collect the child process.
 */
#include "game/services/UrlOpener.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

extern char** environ;

namespace Services {

bool DesktopUrlOpener::Open(const std::string& url) {
    if (!Engine::Net::IsHttpUrl(url)) {
        Engine::Log::Warning("not opening \"" + Engine::Net::DescribeUrl(url) +
                             "\": only http and https addresses open");
        return false;
    }
    // argv needs pointers to writable characters, so both texts are copied into strings that live
    // until the call returns.
    std::string program = _program;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number instead of setting errno.
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Engine::Log::Warning("could not start " + program + " to open " + Engine::Net::DescribeUrl(url) +
                             ": " + std::strerror(error));
        return false;
    }
    // The game does not wait for the opener; a thread of its own collects it when it ends.
    std::thread([child] {
        // A child that has ended stays a zombie until it is waited for. A signal can interrupt
        // waitpid with EINTR, so the wait is repeated then.
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace Services

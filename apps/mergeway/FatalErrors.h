#pragma once
// What becomes of an error that stops the game: a detached task that failed (the level loop after a
// save that could not be written, an allocation that failed while building a board), a frame step
// that threw. Such an error is never only logged: it is written as one line ("mergeway: error:
// MESSAGE"), Stopped is raised once (the app quits a headless run, or shows the error on screen and
// waits for the player to close the window), and the run ends with ExitStatus 1. It is the tasks'
// unobserved-error handler while it exists, whoever composes the game.

#include <exception>
#include <functional>
#include <iosfwd>
#include <string>

#include "engine/core/Event.h"
#include "engine/tasks/Task.h"

namespace App {

class FatalErrors {
public:
    static constexpr int kExitStatus = 1;

    // Lines go to `errors`, which must outlive this object.
    explicit FatalErrors(std::ostream& errors);
    ~FatalErrors();
    FatalErrors(const FatalErrors&) = delete;
    FatalErrors& operator=(const FatalErrors&) = delete;

    void Report(std::exception_ptr error);
    void Report(const std::string& message);

    bool HasFailed() const { return _failed; }
    // The first error's message; empty while none.
    const std::string& FirstMessage() const { return _firstMessage; }
    // kExitStatus once an error was reported, else `otherwise`.
    int ExitStatus(int otherwise) const { return _failed ? kExitStatus : otherwise; }

    // Raised with the first error's message, after its line is written.
    Engine::Event<const std::string&> Stopped;

private:
    std::ostream& _errors;
    Engine::UnobservedErrorHandler _previous;
    bool _failed = false;
    std::string _firstMessage;
};

}  // namespace App

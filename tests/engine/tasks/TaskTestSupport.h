#pragma once
// Shared pieces of the task tests: a headless loop with the unobserved errors captured, and an object
// that counts its destructions (to prove a coroutine frame is freed exactly once).

#include <exception>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/HeadlessPlatform.h"
#include "engine/tasks/Task.h"

namespace Engine::Testing {

// Installs an unobserved-error handler that records messages; restores the previous one afterwards.
class CapturedErrors {
public:
    CapturedErrors()
        : _previous(SetUnobservedErrorHandler(
              [this](std::exception_ptr error) { _messages.push_back(What(error)); })) {}
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;
    ~CapturedErrors() { SetUnobservedErrorHandler(std::move(_previous)); }

    const std::vector<std::string>& Messages() const { return _messages; }

    static std::string What(const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "?";
        }
    }

private:
    std::vector<std::string> _messages;
    UnobservedErrorHandler _previous;
};

struct DestructionCounter {
    explicit DestructionCounter(int* counter) : count(counter) {}
    DestructionCounter(const DestructionCounter&) = delete;
    DestructionCounter& operator=(const DestructionCounter&) = delete;
    ~DestructionCounter() { ++*count; }
    int* count;
};

class LoopTest : public ::testing::Test {
protected:
    FrameLoop& Loop() { return platform.Loop(); }
    Scheduler& Tasks() { return platform.Loop().TaskScheduler(); }
    int64_t Frame() { return platform.Loop().Time().frameCount; }

    CapturedErrors errors;  // declared first: outlives the loop, which may report while it shuts down
    HeadlessPlatform platform;
};

}  // namespace Engine::Testing

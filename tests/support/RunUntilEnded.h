#pragma once
// Runs the headless frame loop until a task ends. Frames go by as fast as the machine goes, with a
// short sleep each so a loopback server gets the CPU; the real-time guard only stops a hang.

#include <chrono>
#include <thread>

#include "engine/platform/HeadlessPlatform.h"
#include "engine/tasks/Task.h"

namespace Engine::Testing {

template <typename T>
bool RunUntilEnded(HeadlessPlatform& platform, const Task<T>& task,
                   std::chrono::seconds guard = std::chrono::seconds(60)) {
    const auto giveUp = std::chrono::steady_clock::now() + guard;
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
        platform.StepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return task.IsCompleted();
}

}  // namespace Engine::Testing

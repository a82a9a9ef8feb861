#pragma once
// WhenAll: one task that ends when all the given tasks have ended. If any of them failed, the error of
// the first failed task in argument order is rethrown once all have ended (a cancellation counts as
// an error). The tasks are owned by the returned task from the call on.

#include <concepts>
#include <exception>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tasks/Task.h"

namespace Engine {

Task<> WhenAll(std::vector<Task<>> tasks);

template <typename... Tasks>
requires(std::same_as<Tasks, Task<>>&&...) Task<> WhenAll(Task<> first, Tasks... rest) {
    std::vector<Task<>> tasks;
    tasks.reserve(1 + sizeof...(rest));
    tasks.push_back(std::move(first));
    (tasks.push_back(std::move(rest)), ...);
    return WhenAll(std::move(tasks));
}

// The results in the order of the tasks.
template <typename T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::exception_ptr firstError;
    for (Task<T>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
    std::vector<T> results;
    results.reserve(tasks.size());
    for (Task<T>& task : tasks)
        results.push_back(std::move(task.Result()));
    co_return results;
}

}  // namespace Engine

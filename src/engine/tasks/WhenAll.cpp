/*
 * Awaits the tasks one after another, holding back the first exception so that a failure does not
 * leave later tasks unawaited.
 */
#include "engine/tasks/WhenAll.h"

namespace Engine {

Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr firstError;
    for (Task<>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
}

}  // namespace Engine

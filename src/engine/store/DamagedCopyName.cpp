/*
 * Formats the current local time behind a fixed prefix; calls within the same second return equal
 * suffixes, so callers must handle clashes.
 */
#include "engine/store/DamagedCopyName.h"

#include <chrono>
#include <ctime>

namespace Engine {

std::string DamagedCopySuffix() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return std::string(".corrupt-") + buffer;
}

}  // namespace Engine

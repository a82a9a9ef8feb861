#pragma once
// Logs a warning the first time a store is asked for a key as the wrong kind (an integer read of a
// text or the reverse), so a mistyped read is visible without flooding the log when it repeats.

#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

class KindMismatchWarnings {
public:
    explicit KindMismatchWarnings(std::string storeName) : _storeName(std::move(storeName)) {}

    void Report(std::string_view key, std::string_view requestedKind);

private:
    std::string _storeName;
    std::set<std::string, std::less<>> _warnedKeys;
};

}  // namespace Engine

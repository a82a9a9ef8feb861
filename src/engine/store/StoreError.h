#pragma once
// The error every key-value store throws when it cannot do what was asked: a write that did not
// reach the disk, a read the database refused, a file that cannot be opened. Never swallowed.

#include <stdexcept>
#include <string>

namespace Engine {

class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Engine

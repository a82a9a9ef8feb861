#pragma once
// The error audio loading throws for data it cannot use: a WAV file that is missing, truncated or in a
// format the engine does not play. The message names the file and what is wrong with it.

#include <stdexcept>
#include <string>

namespace Engine {

class AudioClipError : public std::runtime_error {
public:
    explicit AudioClipError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Engine

#pragma once
// The error an effect description raises when it cannot be read or built: names the file and, where one
// is at fault, the member by its path inside the file (e.g. "particles[1].startSize").

#include <stdexcept>
#include <string>

namespace Effects {

class EffectLoadError : public std::runtime_error {
public:
    EffectLoadError(std::string file, std::string member, const std::string& problem);

    const std::string& File() const { return _file; }
    // Empty when the file as a whole is at fault (unreadable, not JSON).
    const std::string& Member() const { return _member; }

private:
    std::string _file;
    std::string _member;
};

}  // namespace Effects

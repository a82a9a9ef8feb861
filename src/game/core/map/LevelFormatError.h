#pragma once
// The error for a stage or level text that cannot be read: not JSON, a missing required member, a
// member of the wrong type or an unknown name. Member() is the JSON path of the offending member
// ("stages[1].entities[0].type"), empty when the problem is the text as a whole.

#include <stdexcept>
#include <string>
#include <utility>

namespace CoreMechanic::Map {

class LevelFormatError : public std::runtime_error {
public:
    LevelFormatError(std::string member, const std::string& problem)
        : std::runtime_error(member.empty() ? problem : member + ": " + problem),
          _member(std::move(member)) {}

    const std::string& Member() const { return _member; }

    // The same error with a prefix (such as the file name) before its message.
    LevelFormatError WithContext(const std::string& context) const {
        return LevelFormatError(_member, context + ": " + what(), Prefixed{});
    }

private:
    struct Prefixed {};
    LevelFormatError(std::string member, const std::string& message, Prefixed)
        : std::runtime_error(message), _member(std::move(member)) {}

    std::string _member;
};

}  // namespace CoreMechanic::Map

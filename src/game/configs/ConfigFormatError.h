#pragma once
// The error for a configuration text that cannot be used: not JSON, or a member of the wrong type.
// Member() is the JSON path of the offending member, empty when the text as a whole is at fault.

#include <stdexcept>
#include <string>
#include <utility>

namespace Configs {

class ConfigFormatError : public std::runtime_error {
public:
    ConfigFormatError(std::string member, const std::string& problem)
        : std::runtime_error(member.empty() ? problem : member + ": " + problem),
          _member(std::move(member)) {}

    const std::string& Member() const { return _member; }

private:
    std::string _member;
};

}  // namespace Configs

#pragma once
// The error a theme or themes.json file raises when it cannot be read: names the file and, where one is
// at fault, the member by its path inside the file (e.g. "blockMaterials[3].color").

#include <stdexcept>
#include <string>

namespace Themes {

class ThemeLoadError : public std::runtime_error {
public:
    ThemeLoadError(std::string file, std::string member, const std::string& problem);

    const std::string& File() const { return _file; }
    // Empty when the file as a whole is at fault (unreadable, not JSON).
    const std::string& Member() const { return _member; }

private:
    std::string _file;
    std::string _member;
};

}  // namespace Themes

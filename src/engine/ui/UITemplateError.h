#pragma once
// The error a UI data file (a UI template, a sprites file) raises when it cannot be read: names the file
// and, where one is at fault, the member by its path inside the file ("children[1].components[0].sprite").

#include <stdexcept>
#include <string>

namespace Engine::UI {

class UITemplateError : public std::runtime_error {
public:
    UITemplateError(std::string file, std::string member, const std::string& problem)
        : std::runtime_error(Describe(file, member, problem)),
          _file(std::move(file)),
          _member(std::move(member)) {}

    const std::string& File() const { return _file; }
    // Empty when the file as a whole is at fault.
    const std::string& Member() const { return _member; }

private:
    static std::string Describe(const std::string& file, const std::string& member,
                                const std::string& problem) {
        return member.empty() ? file + ": " + problem : file + ": member '" + member + "': " + problem;
    }

    std::string _file;
    std::string _member;
};

}  // namespace Engine::UI

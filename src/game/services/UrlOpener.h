#pragma once
// Opens a web address outside the game: in the system's browser or store app. The desktop opener
// starts the desktop's URL opener (xdg-open) directly with the address as its one argument, never
// through a shell, so nothing in the address can become a command; it opens only http and https
// addresses and does not wait for the opener to finish.

#include <string>
#include <vector>

namespace Services {

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // True when the opener was started.
    virtual bool Open(const std::string& url) = 0;
};

class DesktopUrlOpener final : public IUrlOpener {
public:
    static constexpr const char* kOpener = "xdg-open";

    // `program` is looked up on PATH when it has no slash.
    explicit DesktopUrlOpener(std::string program = kOpener) : _program(std::move(program)) {}

    // Refuses (false, with a log line) anything but an http or https address; a failed start is
    // logged and answered false.
    bool Open(const std::string& url) override;

private:
    std::string _program;
};

// Records the addresses it is asked to open, for tests and headless runs.
class RecordingUrlOpener final : public IUrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

}  // namespace Services

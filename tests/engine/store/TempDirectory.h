#pragma once
// A fresh, uniquely named directory under the system temp directory for one test, removed with
// everything in it when the test ends. The name holds the process id, a counter and a random number,
// so neither a parallel run nor another user's leftovers can stand in its way.

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include <unistd.h>

class TempDirectory {
public:
    explicit TempDirectory(std::string_view prefix = "mergeway-store") {
        static std::atomic<unsigned> counter{0};
        std::random_device entropy;
        _path = std::filesystem::temp_directory_path() /
                (std::string(prefix) + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
                 "-" + std::to_string(entropy()));
        std::filesystem::create_directories(_path);
    }
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

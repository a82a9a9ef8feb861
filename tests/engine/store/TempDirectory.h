#pragma once
// A fresh, uniquely named directory under the system temp directory for one test, removed with
// everything in it when the test ends.

#include <atomic>
#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

class TempDirectory {
public:
    TempDirectory() {
        static std::atomic<unsigned> counter{0};
        std::random_device entropy;
        _path = std::filesystem::temp_directory_path() /
                ("mergeway-store-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(entropy()));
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

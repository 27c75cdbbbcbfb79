#pragma once
// A fresh folder for one test, removed with everything in it afterwards, and one that
// a death test's child process shares with its parent.

#include "support/environment.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace pentilay::testing {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
#ifdef _WIN32
        const int process = _getpid();
#else
        const int process = static_cast<int>(getpid());
#endif
        path_ = std::filesystem::temp_directory_path() /
                ("pentilay-test-" + std::to_string(process) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / std::filesystem::path(name); }

private:
    std::filesystem::path path_;
};

// The "threadsafe" death-test style (always on Windows) runs the test again from its
// start in a child process, which would make a folder of its own and leave it behind
// when it ends: the parent hands its folder down through the environment, and only the
// parent removes it. With the "fast" style the forked child simply keeps the parent's.
class DeathTestFolder {
public:
    DeathTestFolder() {
        if (const char* inherited = std::getenv(variable)) {
            path_ = inherited;
            return;
        }
        owned_.emplace();
        path_ = owned_->path();
        handed_down_.emplace(variable, path_.string());
    }
    DeathTestFolder(const DeathTestFolder&) = delete;
    DeathTestFolder& operator=(const DeathTestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / std::filesystem::path(name); }

private:
    static constexpr const char* variable = "PENTILAY_TEST_DEATH_TEST_FOLDER";
    std::filesystem::path path_;
    std::optional<TempFolder> owned_;
    std::optional<ScopedEnvironment> handed_down_;
};

inline void write_bytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace pentilay::testing

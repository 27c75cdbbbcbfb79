#pragma once
// Sets an environment variable for the life of a test and restores it afterwards.

#include <cstdlib>
#include <optional>
#include <string>

namespace pentilay::testing {

class ScopedEnvironment {
public:
    // An empty optional unsets the variable.
    ScopedEnvironment(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        assign(value);
    }
    ~ScopedEnvironment() { assign(old_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void assign(const std::optional<std::string>& value) {
#ifdef _WIN32
        _putenv_s(name_.c_str(), value ? value->c_str() : "");
#else
        if (value) setenv(name_.c_str(), value->c_str(), 1);
        else unsetenv(name_.c_str());
#endif
    }

    std::string name_;
    std::optional<std::string> old_;
};

} // namespace pentilay::testing

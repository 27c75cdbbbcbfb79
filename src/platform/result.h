#pragma once
// Errors are values: an operation that can fail for the user returns a Result, which
// holds either its value or the translated, user-facing text that says what failed.
// Nothing is thrown across module borders.
//
//   Result<Macro> read(...) {
//       if (!file) return Failure{tr("the file could not be read")};
//       return macro;
//   }
//   Result<Macro> macro = read(...);
//   if (!macro) show(macro.error());

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace pentilay {

// The failure side of a Result: a text ready to be shown.
struct Failure {
    std::string text;
};

template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok() && "value() of a failed Result");
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok() && "value() of a failed Result");
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok() && "value() of a failed Result");
        return std::get<0>(std::move(state_));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const std::string& error() const {
        assert(!ok() && "error() of a successful Result");
        return std::get<1>(state_).text;
    }

private:
    std::variant<T, Failure> state_;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const {
        assert(failed_ && "error() of a successful Result");
        return failure_.text;
    }

private:
    Failure failure_;
    bool failed_ = false;
};

// Returns the failure of `expression` from the calling function, which must itself
// return a Result.
#define PENTILAY_TRY(expression)                                   \
    do {                                                           \
        auto&& pentilay_try_result_ = (expression);                \
        if (!pentilay_try_result_) return ::pentilay::Failure{pentilay_try_result_.error()}; \
    } while (false)

} // namespace pentilay

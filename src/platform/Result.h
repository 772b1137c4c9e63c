#pragma once
// Result: errors from files, the network and the stores travel as values, never as exceptions
// across a frame or a routine boundary.

#include <string>
#include <utility>
#include <variant>

namespace lettrail {

/// What went wrong, in words fit for one log line.
struct Error {
    std::string message;
};

/// The value a successful call with nothing to return carries.
struct Unit {};

/// Either a value or an Error. Test with ok() before reading value().
template <class T = Unit>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    static Result failure(std::string message) { return Result(Error{std::move(message)}); }

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    /// Only when ok().
    T& value() & { return std::get<T>(state_); }
    const T& value() const& { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }

    /// Only when !ok().
    const Error& error() const { return std::get<Error>(state_); }

private:
    std::variant<T, Error> state_;
};

using Status = Result<Unit>;
inline Status success() {
    return Status(Unit{});
}

}  // namespace lettrail

#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace ringshot {

// The failure of a storage operation: one line of text saying what was wrong with the input.
struct Error {
    std::string message;
};

// A value or an error (a tiny stand-in for std::expected, which g++ 12 lacks). The storage API reports
// every failure through it; nothing throws across the API.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // value() and error() require ok() and !ok() respectively.
    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    const Error& error() const {
        assert(!ok());
        return std::get<1>(state_);
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

private:
    std::variant<T, Error> state_;
};

}  // namespace ringshot

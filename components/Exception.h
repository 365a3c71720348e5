// The platform's error classes: a general exception carrying a message, and the
// invalid-cast and list-index errors that component code raises.
#pragma once

#include <stdexcept>
#include <string>

namespace htmlpopup {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

class EInvalidCast : public Exception {
public:
    EInvalidCast() : Exception("Invalid class typecast") {}
};

class EListError : public Exception {
public:
    explicit EListError(int index)
        : Exception("List index out of bounds (" + std::to_string(index) + ")") {}
};

}  // namespace htmlpopup

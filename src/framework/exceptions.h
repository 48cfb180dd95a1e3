#pragma once
// The errors by which the framework reports misuse. Each carries a fixed message; the kinds
// follow the familiar .NET ones so that callers can tell a missing key from a bad argument.

#include <stdexcept>
#include <string>

namespace Tormeli::Common {

/// A key that the collection does not hold; registries say "id : " and the identifier.
class KeyNotFoundException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

/// An argument that does not suit the operation.
class ArgumentException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// A required argument that was absent; ParamName() names it.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& paramName)
        : ArgumentException("Value cannot be null. (Parameter '" + paramName + "')"), _paramName(paramName) {}
    const std::string& ParamName() const noexcept { return _paramName; }

private:
    std::string _paramName;
};

/// An index or count outside what the collection holds.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

/// A key added twice to a collection whose keys are unique.
class DuplicateKeyException : public ArgumentException {
public:
    explicit DuplicateKeyException(const std::string& key)
        : ArgumentException("An item with the same key has already been added. Key: " + key) {}
};

/// A number that does not fit the type it is converted to.
class OverflowException : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

/// A value read as a type it does not have.
class InvalidCastException : public std::runtime_error {
public:
    InvalidCastException() : std::runtime_error("The value cannot be read as that type.") {}
    explicit InvalidCastException(const std::string& message) : std::runtime_error(message) {}
};

/// No constructor of the class takes the given argument list.
class MissingMethodException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Tormeli::Common

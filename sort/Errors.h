// Errors raised by the sort engine. Each carries its message ready for the user.
#pragma once

#include <stdexcept>
#include <string>

namespace kelvaro {

// Base of every error the engine raises.
class ESortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file could not be created or opened; the message names the full path and why.
class EFCreateError : public ESortError {
public:
    using ESortError::ESortError;
};

// A write transferred fewer than 4 bytes (full disk, file size limit, I/O error).
class EWriteError : public ESortError {
public:
    using ESortError::ESortError;
};

// A value that must be in a file could not be read back.
class EReadError : public ESortError {
public:
    using ESortError::ESortError;
};

// The logarithm of zero: the data file holds no value to sort.
class EZeroDivide : public ESortError {
public:
    EZeroDivide() : ESortError("Floating point division by zero") {}
};

}  // namespace kelvaro

// Errors raised by the sort engine. Each carries its message ready for the user.
//
// Threading: an error is a plain value, built where the call failed; the run's worker
// catches it and hands its message to the window's thread.
#pragma once

#include <stdexcept>
#include <string>

namespace kelvaro {

// Base of every error the engine raises.
class ESortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the file layer was doing when a call failed.
enum class TFileOp { Create, Read, Write, Truncate, Size, Seek };

// The message of a failed file call: what failed, the full path, and the system's
// reason for error (an errno value). error 0 means the call itself succeeded but moved
// fewer bytes than the file had to give or take.
std::string FileErrorMessage(TFileOp op, const std::string& path, int error);

// A call on a file failed. Carries the operation, the full path and the errno value;
// what() is FileErrorMessage of the three.
class EFileError : public ESortError {
public:
    EFileError(TFileOp op, const std::string& path, int error);

    TFileOp Operation() const { return Operation_; }
    const std::string& Path() const { return Path_; }
    int Error() const { return Error_; }

private:
    TFileOp Operation_;
    std::string Path_;
    int Error_;
};

// The logarithm of zero: the data file holds no value to sort.
class EZeroDivide : public ESortError {
public:
    EZeroDivide() : ESortError("Floating point division by zero") {}
};

}  // namespace kelvaro

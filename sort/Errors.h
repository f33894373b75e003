// Errors raised by the sort engine. Each carries its message ready for the user.
//
// Threading: an error is a plain value, built where the call failed; the run's worker
// catches it and hands its message to the window's thread.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace kelvaro {

// Base of every error the engine raises.
class ESortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An error whose message is a marked text (see Texts.h) with its %1, %2 filled in by
// Args: the window shows it translated, what() is the program's own text.
class ETextError : public ESortError {
public:
    ETextError(const char* format, std::vector<std::string> args);

    const char* Format() const { return Format_; }
    const std::vector<std::string>& Args() const { return Args_; }

private:
    const char* Format_;
    std::vector<std::string> Args_;
};

// What the file layer was doing when a call failed.
enum class TFileOp { Create, Read, Write, Truncate, Size, Seek };

// The message of a failed file call: what failed, the full path, and the system's
// reason for error (an errno value). error 0 means the call itself succeeded but moved
// fewer bytes than the file had to give or take.
std::string FileErrorMessage(TFileOp op, const std::string& path, int error);

// The parts FileErrorMessage is made of, each a marked text (see Texts.h): the form of
// the message (%1 the path, %2 the reason), and the reason in the program's own words
// where it gives one (a lock another process holds, a short read or write), nullptr
// where the reason is the system's text for error (or none, for error 0).
const char* FileErrorFormat(TFileOp op);
const char* FileErrorOwnReason(TFileOp op, int error);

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

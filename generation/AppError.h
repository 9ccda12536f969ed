#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace gen {

// A failure the system detects (a file that cannot be read or written, a
// count that is no number, the list refusing an item). It carries the
// message, in UTF-8, that the application's error box shows; a failure with
// a file also carries the file's path and the system's error number, which
// the error box leaves out and the command-line tool prints.
class AppError : public std::runtime_error {
public:
    explicit AppError(const std::string& message, std::string path = {}, int errorNumber = 0)
        : std::runtime_error(message), path_(std::move(path)), errorNumber_(errorNumber)
    {}
    explicit AppError(const char* message) : AppError(std::string(message)) {}

    const std::string& path() const noexcept { return path_; }
    int errorNumber() const noexcept { return errorNumber_; }

private:
    std::string path_;
    int errorNumber_ = 0;
};

// The error box appends a full stop when the message's last byte is above '.'
// (so after a letter or digit, not after "." or ")").
std::string withFullStop(std::string message);

}  // namespace gen

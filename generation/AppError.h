#pragma once

#include <stdexcept>
#include <string>

namespace gen {

// A failure the system detects (a file that cannot be read or written, a
// count that is no number, the list refusing an item). It carries the
// message, in UTF-8, that the application's error box shows.
class AppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The error box appends a full stop when the message's last byte is above '.'
// (so after a letter or digit, not after "." or ")").
std::string withFullStop(std::string message);

}  // namespace gen

/*
 * Punctuates error messages, comparing bytes unsigned so that a final UTF-8 letter counts.
 */
#include "generation/AppError.h"

namespace gen {

std::string withFullStop(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message.push_back('.');
    return message;
}

}  // namespace gen

#pragma once

// The one error type of the imaging code. Callers show their own texts; the message here says
// what went wrong for logs and tests.

#include <stdexcept>
#include <string>

class CImageError : public std::runtime_error
{
public:
    enum class Kind
    {
        UnknownFormat,      // the file name's extension names no picture format we handle
        UnsupportedFormat,  // a format of the picture list that has no implementation (CMP)
        ReadFailed,         // the file could not be opened or read
        WriteFailed,        // the file could not be written
        BadData,            // the bytes are not a readable picture of the format
        TooLarge,           // the picture's dimensions are beyond what we accept
        BadArgument,        // an operation was asked for sizes or depths it cannot give
    };

    CImageError(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

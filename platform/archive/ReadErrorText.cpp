#include "platform/archive/ReadErrorText.h"

namespace
{

std::string PlainStatement(const CArchiveError& error)
{
    using Kind = CArchiveError::Kind;
    const std::string where = " at byte " + std::to_string(error.offset());
    switch (error.kind())
    {
    case Kind::EndOfData:
    case Kind::BadCount: return "The file ends early and may be incomplete.";
    case Kind::TooLong: return "A record" + where + " is longer than the file format allows.";
    default: return "The file is damaged" + where + ".";
    }
}

} // namespace

std::string DescribeReadError(const CArchiveError& error)
{
    // A fault of the file as a whole (it cannot be opened or read, it is of another kind) has no
    // place in the file, and its text already says what is wrong.
    if (!error.HasOffset())
        return error.what();
    return PlainStatement(error) + "\n" + error.what();
}

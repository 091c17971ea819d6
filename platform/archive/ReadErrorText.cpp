/*
 * Builds what a user reads when a file could not be read: ReadErrorHeadline adds a plain statement
 * of the fault to the heading only when the error has an offset, and DescribeReadError puts the
 * error's own text on the next line.
 */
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

std::string ReadErrorHeadline(std::string heading, const CArchiveError& error)
{
    if (!error.HasOffset())
        return heading;
    // Gives exactly one full stop before the statement; an empty heading becomes ".".
    if (heading.empty() || heading.back() != '.')
        heading += '.';
    return heading + " " + PlainStatement(error);
}

std::string DescribeReadError(const std::string& heading, const CArchiveError& error)
{
    return ReadErrorHeadline(heading, error) + "\n" + error.what();
}

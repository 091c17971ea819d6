#pragma once

// What a user is told of a project or library file that could not be read.

#include <string>

#include "platform/archive/Archive.h"

// The message's first line: the heading (what could not be done) followed, where the file shows
// the fault at a place, by what is wrong in plain words (it ends early and may be incomplete, it
// is damaged at a place, a record is longer than the format allows). A fault of the whole file
// (it cannot be opened or read, it is of another kind) leaves the heading alone: its own text,
// which follows on the next line, states it plainly.
std::string ReadErrorHeadline(std::string heading, const CArchiveError& error);

// The whole message: the headline, then the error's own text with its detail.
std::string DescribeReadError(const std::string& heading, const CArchiveError& error);

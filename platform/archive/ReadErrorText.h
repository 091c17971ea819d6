#pragma once

// What a user is told of a project or library file that could not be read.

#include <string>

#include "platform/archive/Archive.h"

// First, in plain words, what is wrong with the file (it ends early and may be incomplete, it is
// damaged at a place, a record is longer than the format allows), then on the next line the
// error's own text with its detail. A fault of the whole file, which its text states plainly
// (the file cannot be opened or read), is told by that text alone.
std::string DescribeReadError(const CArchiveError& error);

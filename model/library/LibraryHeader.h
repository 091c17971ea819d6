#pragma once

#include <cstdint>
#include <vector>

// Refuses a file that does not start as a library does, before the rest of it is read: a magic
// string (of any version), then the shape folders and the emitter folders, of which the first
// that is not empty starts with its class record. Throws CArchiveError: BadValue without an
// offset for a file of another kind, EndOfData for a file that ends inside its header. A check
// of a file's first kArchiveHeaderSize bytes for OpenArchiveFile.
void CheckLibraryHeader(const std::vector<std::uint8_t>& header);

// The emitter library reader (.sel files). Each input is read as the program reads a library
// file, through the file reader in pieces of a few bytes, and as it reads a snapshot, from
// memory; both must read it alike. A library that reads must write and read back to the same
// bytes; a refused one must leave the library held as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzInputFile.h"
#include "model/library/LibraryHeader.h"
#include "platform/archive/Archive.h"

namespace
{

// What a read gave: the library, or the text of the error that refused it.
struct CLibraryRead
{
    bool read = false;
    std::string error;
};

std::vector<std::uint8_t> SaveLibrary(CGlintmoteApp& app)
{
    CArchive ar = CArchive::ForStoring();
    app.SerializeLibrary(ar);
    return ar.Bytes();
}

// Reads the library from the archive that `open` gives.
template <class Open>
CLibraryRead LoadLibrary(CGlintmoteApp& app, const Open& open)
{
    try
    {
        CArchive ar = open();
        app.SerializeLibrary(ar);
        return {true, {}};
    }
    catch (const CArchiveError& error)
    {
        return {false, error.what()};
    }
}

// `headerAccepted` tells whether the file's start was taken for a library's.
CLibraryRead LoadLibraryFile(CGlintmoteApp& app, const std::string& path, std::size_t pieceSize, bool& headerAccepted)
{
    headerAccepted = false;
    const auto checkHeader = [&headerAccepted](const std::vector<std::uint8_t>& header) {
        CheckLibraryHeader(header);
        headerAccepted = true;
    };
    return LoadLibrary(app, [&] { return OpenArchiveFile(path, checkHeader, kMaxArchiveFileSize, pieceSize); });
}

CLibraryRead LoadLibraryBytes(CGlintmoteApp& app, const std::vector<std::uint8_t>& bytes)
{
    return LoadLibrary(app, [&] { return CArchive::ForLoadingInPlace(bytes); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CFuzzInputFile inputFile("input.sel");
    CFuzzModelEnvironment environment;
    CGlintmoteApp& app = environment.m_app;
    const std::vector<std::uint8_t> emptyLibrary = SaveLibrary(app);

    bool headerAccepted = false;
    const CLibraryRead fromFile = LoadLibraryFile(app, inputFile.Write(data, size), FuzzPieceSize(size), headerAccepted);
    if (!fromFile.read)
        FuzzCheck(SaveLibrary(app) == emptyLibrary, "a refused library changed the library held");
    const std::vector<std::uint8_t> savedFromFile = SaveLibrary(app);

    // The file's start is checked on its own, before its records; once it is taken for a
    // library's, the records read from the file as from memory.
    const std::vector<std::uint8_t> input = FuzzInputBytes(data, size);
    const CLibraryRead fromMemory = LoadLibraryBytes(app, input);
    if (headerAccepted)
    {
        FuzzCheck(fromMemory.read == fromFile.read && fromMemory.error == fromFile.error,
                  "a library read from a file and from memory gives other outcomes");
    }
    if (!fromMemory.read)
    {
        FuzzCheck(SaveLibrary(app) == savedFromFile, "a refused library changed the library held");
        return 0;
    }
    const std::vector<std::uint8_t> saved = SaveLibrary(app);
    FuzzCheck(!fromFile.read || saved == savedFromFile, "a library read from a file and from memory writes other bytes");
    FuzzCheck(LoadLibraryBytes(app, saved).read, "a library written after reading does not read back");
    FuzzCheck(SaveLibrary(app) == saved, "a library read back writes other bytes");
    return 0;
}

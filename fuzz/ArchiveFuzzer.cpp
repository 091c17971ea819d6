// The raw archive layer: scalars, strings (narrow, wide, Windows-1252), counts, raw bytes,
// objects with class records, class and object references, schemas, derived classes and deep
// nesting (ArchiveScript.h). Each input is read from memory and, through the file reader in
// pieces of a few bytes, from a file; both must read the same values or fail at the same place.
// Whatever reads must write and read back to the same values.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/ArchiveScript.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInputFile.h"

namespace
{

// The steps read, or the text of the error that stopped the reading.
struct CScriptRead
{
    std::vector<CArchiveScriptStep> steps;
    std::string error;
};

template <class Open>
CScriptRead ReadScript(const Open& open)
{
    CScriptRead read;
    try
    {
        CArchive ar = open();
        read.steps = ReadArchiveScript(ar);
    }
    catch (const CArchiveError& error)
    {
        read.error = error.what();
    }
    return read;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CClassInfo::Register(CFuzzNode::classInfo);
    CClassInfo::Register(CFuzzLeaf::classInfo);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CFuzzInputFile inputFile("input.bin");
    const std::string& path = inputFile.Write(data, size);
    const CScriptRead fromMemory = ReadScript([&] { return CArchive::ForLoading(FuzzInputBytes(data, size)); });
    const CScriptRead fromFile =
        ReadScript([&] { return OpenArchiveFile(path, {}, kMaxArchiveFileSize, FuzzPieceSize(size)); });
    FuzzCheck(fromFile.error == fromMemory.error && SameArchiveScript(fromFile.steps, fromMemory.steps),
              "the archive reads a file and the same bytes in memory differently");
    if (!fromMemory.error.empty())
        return 0;

    CArchive output = CArchive::ForStoring();
    WriteArchiveScript(output, fromMemory.steps);
    const CScriptRead again = ReadScript([&] { return CArchive::ForLoading(output.Bytes()); });
    FuzzCheck(again.error.empty(), "what the archive wrote does not read back");
    FuzzCheck(SameArchiveScript(fromMemory.steps, again.steps), "what the archive wrote reads back as other values");
    return 0;
}

// The raw archive layer: scalars, strings (narrow, wide, Windows-1252), counts, raw bytes,
// objects with class records, class and object references, schemas, derived classes and deep
// nesting (ArchiveScript.h). Whatever reads must write and read back to the same values.

#include <cstdint>
#include <vector>

#include "fuzz/ArchiveScript.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CClassInfo::Register(CFuzzNode::classInfo);
    CClassInfo::Register(CFuzzLeaf::classInfo);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<CArchiveScriptStep> steps;
    try
    {
        CArchive input = CArchive::ForLoading(FuzzInputBytes(data, size));
        steps = ReadArchiveScript(input);
    }
    catch (const CArchiveError&)
    {
        return 0;
    }

    CArchive output = CArchive::ForStoring();
    WriteArchiveScript(output, steps);
    CArchive again = CArchive::ForLoading(output.Bytes());
    std::vector<CArchiveScriptStep> stepsAgain;
    try
    {
        stepsAgain = ReadArchiveScript(again);
    }
    catch (const CArchiveError&)
    {
        FuzzCheck(false, "what the archive wrote does not read back");
    }
    FuzzCheck(SameArchiveScript(steps, stepsAgain), "what the archive wrote reads back as other values");
    return 0;
}

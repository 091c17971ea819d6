#include "model/library/LibraryHeader.h"

#include <string>

#include "model/drawing/TextureGroup.h"
#include "model/library/EmitterGroup.h"
#include "platform/archive/Archive.h"

void CheckLibraryHeader(const std::vector<std::uint8_t>& header)
{
    const CArchiveError notALibrary(CArchiveError::Kind::BadValue, "it is not a library file");
    CArchive ar = CArchive::ForLoadingInPlace(header);
    try
    {
        ar.ReadString();
        for (const CClassInfo* folderClass : {&CTextureGroup::classInfo, &CEmitterGroup::classInfo})
        {
            if (ar.ReadCount(0) == 0)
                continue;
            constexpr std::uint16_t kNewClassTag = 0xFFFF;
            const bool newClass = ar.ReadWord() == kNewClassTag;
            ar.ReadWord();  // the schema, judged when the folders are read
            const std::vector<std::uint8_t> name = ar.ReadBytes(ar.ReadWord());
            if (!newClass || std::string(name.begin(), name.end()) != folderClass->name())
                throw notALibrary;
            return;
        }
        ar.ReadDword();  // the counter of an empty library
    }
    catch (const CArchiveError& error)
    {
        // A file that ends inside the header is cut short, and the read says so.
        if (error.kind() == CArchiveError::Kind::EndOfData && header.size() < kArchiveHeaderSize)
            throw;
        throw notALibrary;
    }
}

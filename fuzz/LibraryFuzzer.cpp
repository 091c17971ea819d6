// The emitter library reader (.sel files). A library that reads must write and read back to the
// same bytes; a refused one must leave the library held as it was.

#include <cstdint>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEnvironment.h"
#include "platform/archive/Archive.h"

namespace
{

std::vector<std::uint8_t> SaveLibrary(CGlintmoteApp& app)
{
    CArchive ar = CArchive::ForStoring();
    app.SerializeLibrary(ar);
    return ar.Bytes();
}

bool LoadLibrary(CGlintmoteApp& app, std::vector<std::uint8_t> bytes)
{
    try
    {
        CArchive ar = CArchive::ForLoading(std::move(bytes));
        app.SerializeLibrary(ar);
        return true;
    }
    catch (const CArchiveError&)
    {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzModelEnvironment environment;
    CGlintmoteApp& app = environment.m_app;
    const std::vector<std::uint8_t> emptyLibrary = SaveLibrary(app);

    if (!LoadLibrary(app, FuzzInputBytes(data, size)))
    {
        FuzzCheck(SaveLibrary(app) == emptyLibrary, "a refused library changed the library held");
        return 0;
    }
    const std::vector<std::uint8_t> saved = SaveLibrary(app);
    FuzzCheck(LoadLibrary(app, saved), "a library written after reading does not read back");
    FuzzCheck(SaveLibrary(app) == saved, "a library read back writes other bytes");
    return 0;
}

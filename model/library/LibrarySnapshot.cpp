/*
 * Takes and restores an in-memory copy of the library by running the app's library serialization
 * into a byte buffer and back out of it.
 */
#include "model/library/LibrarySnapshot.h"

#include "model/project/GlintmoteApp.h"
#include "platform/archive/Archive.h"

std::vector<std::uint8_t> SaveLibrarySnapshot(CGlintmoteApp& app)
{
    CArchive ar = CArchive::ForStoring();
    app.SerializeLibrary(ar);
    return ar.Bytes();
}

void RestoreLibrarySnapshot(CGlintmoteApp& app, const std::vector<std::uint8_t>& snapshot)
{
    CArchive ar = CArchive::ForLoadingInPlace(snapshot);
    app.SerializeLibrary(ar);
}

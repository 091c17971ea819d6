// Writes the default emitter library, built from code, to the file named on the command line.
// Runs at build time, so it needs no display and no settings.

#include <cstdio>

#include "res/defaultlibrary/DefaultLibrary.h"
#include "model/project/GlintmoteApp.h"
#include "platform/archive/Archive.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <library file>\n", argv[0]);
        return 2;
    }
    try
    {
        CGlintmoteApp app;
        BuildDefaultLibrary(app);
        CArchive ar = CArchive::ForStoring();
        app.SerializeLibrary(ar);
        WriteArchiveFile(argv[1], ar.Bytes());
    }
    catch (const CArchiveError& error)
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}

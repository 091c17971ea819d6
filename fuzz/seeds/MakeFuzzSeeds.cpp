// Writes the seed corpora into the folder named on the command line, one sub-folder per
// harness (library, project, archive, image, movie).

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <filesystem>
#include <fstream>

#include "fuzz/seeds/Seeds.h"

namespace
{

// Creates the folder and any missing parents, then writes each named seed as one binary file;
// trunc makes a rerun replace an older seed of the same name.
void WriteSeeds(const std::filesystem::path& folder, const CSeedFiles& seeds)
{
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : seeds)
    {
        std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The stream check after the write catches a failed open as well as a failed write, and
        // the exception ends the run in main.
        if (!file)
            throw std::runtime_error("cannot write " + (folder / name).string());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        // Exit code 2 marks a usage error, apart from 1 for a failed write or a failed seed build.
        return 2;
    }
    const std::filesystem::path root = argv[1];
    try
    {
        WriteSeeds(root / "library", LibrarySeeds());
        WriteSeeds(root / "project", ProjectSeeds());
        WriteSeeds(root / "archive", ArchiveSeeds());
        WriteSeeds(root / "image", ImageSeeds());
        WriteSeeds(root / "movie", MovieSeeds());
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}

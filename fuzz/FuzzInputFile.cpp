/*
 * Gives each harness process its own temporary folder with one input file, rewritten for each
 * input and removed with the folder at destruction.
 */
#include "fuzz/FuzzInputFile.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz/FuzzCheck.h"

std::size_t FuzzPieceSize(std::size_t inputSize)
{
    // A 20-byte input gives pieces of 1 + 20 % 16 = 5 bytes.
    return 1 + inputSize % 16;
}

CFuzzInputFile::CFuzzInputFile(const std::string& name)
{
    std::string folder = (std::filesystem::temp_directory_path() / "sparvane-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string's buffer must be writable.
    FuzzCheck(mkdtemp(folder.data()) != nullptr, "no folder for the input file");
    m_folder = folder + "/";
    m_path = m_folder + name;
}

CFuzzInputFile::~CFuzzInputFile()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

const std::string& CFuzzInputFile::Write(const std::uint8_t* data, std::size_t size)
{
    std::ofstream file(m_path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing first flushes the stream, so a failed write shows in good().
    file.close();
    FuzzCheck(file.good(), "the input file could not be written");
    return m_path;
}

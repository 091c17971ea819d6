/*
 * Opens and writes whole project and library files. OpenArchiveFile opens a regular file, reads
 * its first bytes as the header, runs the optional header check, refuses a file over maxSize, then
 * hands the header and a file-backed reader to CArchive::ForLoadingFrom, which reads the rest only
 * as records need it. Failures of the file layer are rethrown as CArchiveError with the quoted
 * path.
 */
#include "platform/archive/Archive.h"

#include "platform/files/RegularFile.h"
#include "platform/files/SafeFileWriter.h"

#include <algorithm>
#include <memory>

namespace
{

constexpr std::uint64_t kGibibyte = std::uint64_t(1) << 30;

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

std::string SizeText(std::uint64_t bytes)
{
    // For example, 4 << 30 gives "4 GiB" and 5000 gives "5000 bytes".
    if (bytes % kGibibyte == 0)
        return std::to_string(bytes / kGibibyte) + " GiB";
    return std::to_string(bytes) + " bytes";
}

// Used for the header read and for every later read by the archive, so each file-layer read
// failure becomes ReadFailed.
void ReadArchiveBytes(CRegularFile& file, const std::string& path, std::uint8_t* data, std::size_t size)
{
    try
    {
        file.Read(data, size);
    }
    catch (const CFileReadError& error)
    {
        throw CArchiveError(CArchiveError::Kind::ReadFailed, "cannot read " + Quoted(path) + ": " + error.what());
    }
}

// Owns the open file, so the file stays open as long as the archive holding this reader.
class CArchiveFileReader : public CArchiveReader
{
public:
    CArchiveFileReader(std::unique_ptr<CRegularFile> file, std::string path)
        : m_file(std::move(file)), m_path(std::move(path))
    {
    }

    void Read(std::uint8_t* data, std::size_t size) override { ReadArchiveBytes(*m_file, m_path, data, size); }

private:
    std::unique_ptr<CRegularFile> m_file;
    std::string m_path;
};

} // namespace

CArchive OpenArchiveFile(const std::string& path, const CArchiveHeaderCheck& checkHeader, std::uint64_t maxSize,
                         std::size_t pieceSize)
{
    using Kind = CArchiveError::Kind;
    std::unique_ptr<CRegularFile> file;
    try
    {
        file = std::make_unique<CRegularFile>(path);
    }
    catch (const CFileReadError& error)
    {
        throw CArchiveError(Kind::ReadFailed, "cannot open " + Quoted(path) + ": " + error.what());
    }
    const std::uint64_t size = file->Size();

    // A file shorter than kArchiveHeaderSize gives a shorter header that is the whole file; an
    // empty file gives an empty header.
    std::vector<std::uint8_t> header(static_cast<std::size_t>(std::min<std::uint64_t>(size, kArchiveHeaderSize)));
    ReadArchiveBytes(*file, path, header.data(), header.size());
    if (checkHeader)
        checkHeader(header);
    // Checked after the header check, so a file of another kind is refused by the check whatever
    // its size.
    if (size > maxSize)
        throw CArchiveError(Kind::ReadFailed,
                            "cannot read " + Quoted(path) + ": the file is larger than " + SizeText(maxSize));
    // The header becomes the archive's first bytes, so loading starts at offset 0 without reading
    // them again.
    return CArchive::ForLoadingFrom(std::move(header), std::make_unique<CArchiveFileReader>(std::move(file), path), size,
                                    pieceSize);
}

void WriteArchiveFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::uint64_t maxSize)
{
    // The same bound as opening, so every file written can be opened again.
    if (bytes.size() > maxSize)
        throw CArchiveError(CArchiveError::Kind::WriteFailed,
                            "cannot write " + Quoted(path) + ": it would be larger than " + SizeText(maxSize) +
                                ", the most that can be opened again");
    try
    {
        WriteFileSafely(path, bytes);
    }
    catch (const CFileWriteError& error)
    {
        throw CArchiveError(CArchiveError::Kind::WriteFailed, "cannot write " + Quoted(path) + ": " + error.what());
    }
}

#include "platform/archive/Archive.h"

#include "platform/files/RegularFile.h"
#include "platform/files/SafeFileWriter.h"

#include <algorithm>
#include <new>
#include <optional>

namespace
{

constexpr std::uint64_t kGibibyte = std::uint64_t(1) << 30;

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

std::string SizeText(std::uint64_t bytes)
{
    if (bytes % kGibibyte == 0)
        return std::to_string(bytes / kGibibyte) + " GiB";
    return std::to_string(bytes) + " bytes";
}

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

} // namespace

std::vector<std::uint8_t> ReadArchiveFile(const std::string& path, std::uint64_t maxSize)
{
    return ReadArchiveFile(path, CArchiveHeaderCheck(), maxSize);
}

std::vector<std::uint8_t> ReadArchiveFile(const std::string& path, const CArchiveHeaderCheck& checkHeader,
                                          std::uint64_t maxSize)
{
    using Kind = CArchiveError::Kind;
    std::optional<CRegularFile> file;
    try
    {
        file.emplace(path);
    }
    catch (const CFileReadError& error)
    {
        throw CArchiveError(Kind::ReadFailed, "cannot open " + Quoted(path) + ": " + error.what());
    }
    const std::uint64_t size = file->Size();

    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(size, kArchiveHeaderSize)));
    ReadArchiveBytes(*file, path, bytes.data(), bytes.size());
    if (checkHeader)
        checkHeader(bytes);
    if (size > maxSize)
        throw CArchiveError(Kind::ReadFailed,
                            "cannot read " + Quoted(path) + ": the file is larger than " + SizeText(maxSize));

    const std::size_t headerSize = bytes.size();
    try
    {
        bytes.resize(static_cast<std::size_t>(size));
    }
    catch (const std::bad_alloc&)
    {
        throw CArchiveError(Kind::ReadFailed, "cannot read " + Quoted(path) + ": there is not enough memory for its " +
                                                  std::to_string(size) + " bytes");
    }
    ReadArchiveBytes(*file, path, bytes.data() + headerSize, bytes.size() - headerSize);
    return bytes;
}

void WriteArchiveFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::uint64_t maxSize)
{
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

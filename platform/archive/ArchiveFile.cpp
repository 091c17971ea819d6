#include "platform/archive/Archive.h"

#include "platform/files/SafeFileWriter.h"

#include <QFile>
#include <QString>

#include <new>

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

} // namespace

std::vector<std::uint8_t> ReadArchiveFile(const std::string& path, std::uint64_t maxSize)
{
    using Kind = CArchiveError::Kind;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw CArchiveError(Kind::ReadFailed, "cannot open " + Quoted(path) + ": " + file.errorString().toStdString());
    const qint64 size = file.size();
    if (std::uint64_t(size) > maxSize)
        throw CArchiveError(Kind::ReadFailed,
                            "cannot read " + Quoted(path) + ": the file is larger than " + SizeText(maxSize));

    std::vector<std::uint8_t> bytes;
    try
    {
        bytes.resize(static_cast<std::size_t>(size));
    }
    catch (const std::bad_alloc&)
    {
        throw CArchiveError(Kind::ReadFailed, "cannot read " + Quoted(path) + ": there is not enough memory for its " +
                                                  std::to_string(size) + " bytes");
    }
    const qint64 read = file.read(reinterpret_cast<char*>(bytes.data()), size);
    if (read != size)
        throw CArchiveError(Kind::ReadFailed, "cannot read " + Quoted(path) + ": " + file.errorString().toStdString());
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

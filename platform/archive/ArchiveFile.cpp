#include "platform/archive/Archive.h"

#include "platform/files/SafeFileWriter.h"

#include <QFile>
#include <QString>

namespace
{

constexpr qint64 kMaxArchiveFileSize = qint64(1) << 30;

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

} // namespace

std::vector<std::uint8_t> ReadArchiveFile(const std::string& path)
{
    using Kind = CArchiveError::Kind;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw CArchiveError(Kind::ReadFailed, "cannot open " + Quoted(path) + ": " + file.errorString().toStdString());
    const qint64 size = file.size();
    if (size > kMaxArchiveFileSize)
        throw CArchiveError(Kind::ReadFailed, "cannot read " + Quoted(path) + ": the file is larger than 1 GiB");

    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    const qint64 read = file.read(reinterpret_cast<char*>(bytes.data()), size);
    if (read != size)
        throw CArchiveError(Kind::ReadFailed, "cannot read " + Quoted(path) + ": " + file.errorString().toStdString());
    return bytes;
}

void WriteArchiveFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    try
    {
        WriteFileSafely(path, bytes);
    }
    catch (const CFileWriteError& error)
    {
        throw CArchiveError(CArchiveError::Kind::WriteFailed, "cannot write " + Quoted(path) + ": " + error.what());
    }
}

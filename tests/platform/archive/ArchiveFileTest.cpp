#include "platform/archive/Archive.h"

#include "support/ChildProcess.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <utility>

namespace
{

// The file's bytes, read through the archive that opening it gives.
std::vector<std::uint8_t> ReadThroughArchive(const std::string& path, const CArchiveHeaderCheck& checkHeader = {},
                                             std::uint64_t maxSize = kMaxArchiveFileSize)
{
    CArchive ar = OpenArchiveFile(path, checkHeader, maxSize);
    return ar.ReadBytes(ar.BytesLeft());
}

class ArchiveFile : public ::testing::Test
{
protected:
    std::string PathOf(const char* name) const { return m_dir.filePath(name).toStdString(); }

    QTemporaryDir m_dir;
};

TEST_F(ArchiveFile, WritingReplacesTheFileAndReadingGivesItsBytes)
{
    const std::string path = PathOf("project.spf");
    WriteArchiveFile(path, {1, 2, 3, 4, 5});
    WriteArchiveFile(path, {9, 0xFF});
    EXPECT_EQ(ReadThroughArchive(path), (std::vector<std::uint8_t>{9, 0xFF}));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"project.spf"});

    WriteArchiveFile(path, {});
    EXPECT_TRUE(ReadThroughArchive(path).empty());
}

TEST_F(ArchiveFile, MissingFileIsAReadError)
{
    const std::string path = PathOf("missing.sel");
    try
    {
        ReadThroughArchive(path);
        FAIL() << "no error";
    }
    catch (const CArchiveError& error)
    {
        EXPECT_EQ(error.kind(), CArchiveError::Kind::ReadFailed);
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
}

// Reading and writing share one bound, here lowered to 1000 bytes: what the writer writes, the
// reader reads; one byte more, and the writer refuses before it writes, as the reader would.
TEST_F(ArchiveFile, TheWriterWritesOnlyWhatTheReaderReads)
{
    constexpr std::uint64_t kLimit = 1000;
    const std::string path = PathOf("project.spf");
    const std::vector<std::uint8_t> old{7, 8, 9};
    WriteArchiveFile(path, old);
    for (const std::size_t size : {std::size_t(999), std::size_t(1000)})
    {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 31 + size);
        WriteArchiveFile(path, bytes, kLimit);
        EXPECT_EQ(ReadThroughArchive(path, {}, kLimit), bytes) << size;
    }
    const std::vector<std::uint8_t> written = ReadThroughArchive(path);

    try
    {
        WriteArchiveFile(path, std::vector<std::uint8_t>(1001, 0x5A), kLimit);
        ADD_FAILURE() << "no error";
    }
    catch (const CArchiveError& error)
    {
        EXPECT_EQ(error.kind(), CArchiveError::Kind::WriteFailed);
        EXPECT_EQ(error.message(),
                  "cannot write '" + path + "': it would be larger than 1000 bytes, the most that can be opened again");
    }
    EXPECT_EQ(ReadThroughArchive(path), written);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"project.spf"});

    WriteArchiveFile(path, std::vector<std::uint8_t>(1001, 0x5A));
    try
    {
        ReadThroughArchive(path, {}, kLimit);
        ADD_FAILURE() << "no error";
    }
    catch (const CArchiveError& error)
    {
        EXPECT_EQ(error.kind(), CArchiveError::Kind::ReadFailed);
        EXPECT_EQ(error.message(), "cannot read '" + path + "': the file is larger than 1000 bytes");
    }
}

// A file one byte over the program's bound is refused before its bytes are read or allocated.
TEST_F(ArchiveFile, AFileLargerThanFourGibibytesIsRefusedUnread)
{
    const std::string path = PathOf("huge.spf");
    QFile huge(QString::fromStdString(path));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64(4) * (qint64(1) << 30) + 1));  // sparse: takes no space
    huge.close();
    try
    {
        ReadThroughArchive(path);
        FAIL() << "no error";
    }
    catch (const CArchiveError& error)
    {
        EXPECT_EQ(error.kind(), CArchiveError::Kind::ReadFailed);
        EXPECT_EQ(error.message(), "cannot read '" + path + "': the file is larger than 4 GiB");
    }
}

// The header check sees the file's first bytes before its size is weighed or the rest is read:
// it refuses a file of any size, and one it accepts is read whole.
TEST_F(ArchiveFile, TheHeaderCheckSeesTheFirstBytesBeforeTheRestIsRead)
{
    struct CRefused
    {
    };
    std::vector<std::uint8_t> bytes(2000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    const std::string path = PathOf("long.spf");
    WriteArchiveFile(path, bytes);
    std::vector<std::uint8_t> seen;
    const auto refuse = [&](const std::vector<std::uint8_t>& header) {
        seen = header;
        throw CRefused();
    };
    EXPECT_THROW(ReadThroughArchive(path, refuse, 1000), CRefused);
    EXPECT_EQ(seen, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 64));

    const auto accept = [&](const std::vector<std::uint8_t>& header) { seen = header; };
    EXPECT_EQ(ReadThroughArchive(path, accept), bytes);
    EXPECT_EQ(seen, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 64));

    const std::vector<std::uint8_t> shortFile{9, 8, 7};
    WriteArchiveFile(path, shortFile);
    EXPECT_EQ(ReadThroughArchive(path, accept), shortFile);
    EXPECT_EQ(seen, shortFile);
}

// An opened file is read a piece at a time: records that straddle the pieces, a block longer
// than a piece and a string longer than one read as they were written.
TEST_F(ArchiveFile, RecordsAcrossThePiecesOfTheReadComeBackAsWritten)
{
    std::vector<std::uint32_t> words(20000);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint32_t>(i * 2654435761u);
    std::vector<std::uint8_t> block(150000);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    std::string shortText(300, ' ');
    std::string longText(70000, ' ');
    for (std::size_t i = 0; i < longText.size(); ++i)
        longText[i] = static_cast<char>('a' + i % 26);
    for (std::size_t i = 0; i < shortText.size(); ++i)
        shortText[i] = static_cast<char>('A' + i % 23);

    CArchive out = CArchive::ForStoring();
    out.WriteByte(0x5C);
    for (const std::uint32_t word : words)
        out.WriteDword(word);
    out.WriteString(shortText);
    out.WriteBytes(block.data(), block.size());
    out.WriteWord(0xBEEF);
    out.WriteString(longText);
    out.WriteDouble(-1234.5625);
    const std::string path = PathOf("pieces.spf");
    WriteArchiveFile(path, out.Bytes());

    CArchive in = OpenArchiveFile(path);
    EXPECT_EQ(in.ReadByte(), 0x5C);
    for (std::size_t i = 0; i < words.size(); ++i)
        ASSERT_EQ(in.ReadDword(), words[i]) << i;
    EXPECT_EQ(in.ReadString(), shortText);
    EXPECT_EQ(in.ReadBytes(block.size()), block);
    EXPECT_EQ(in.ReadWord(), 0xBEEF);
    EXPECT_EQ(in.ReadString(), longText);
    EXPECT_EQ(in.ReadDouble(), -1234.5625);
    EXPECT_EQ(in.BytesLeft(), 0u);
}

// Text read a few bytes at a time converts as text read whole: a wide string's code units and
// surrogate pairs split between pieces, and Windows-1252 text that only its end shows not to be
// UTF-8.
TEST_F(ArchiveFile, TextSplitBetweenPiecesConvertsAsAWhole)
{
    // 'A', U+00E9, U+1F600 as a surrogate pair, U+20AC: 5 code units, 10 bytes a round.
    const std::vector<std::uint16_t> units = {'A', 0xE9, 0xD83D, 0xDE00, 0x20AC};
    const std::string unitsText = "A\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC";
    constexpr int kRounds = 100;
    std::vector<std::uint8_t> file = {0xFF, 0xFE, 0xFF, 0xFF, 0xF4, 0x01};  // wide, 500 units
    for (int round = 0; round < kRounds; ++round)
        for (const std::uint16_t unit : units)
            file.insert(file.end(), {static_cast<std::uint8_t>(unit), static_cast<std::uint8_t>(unit >> 8)});
    // 300 bytes: 59 rounds of "caf" and U+00E9 in UTF-8, then "end", 0xE9 and "!", which is no
    // UTF-8: all of it is Windows-1252.
    file.insert(file.end(), {0xFF, 0x2C, 0x01});
    for (int round = 0; round < 59; ++round)
        file.insert(file.end(), {'c', 'a', 'f', 0xC3, 0xA9});
    file.insert(file.end(), {'e', 'n', 'd', 0xE9, '!'});
    std::string expectedWide;
    for (int round = 0; round < kRounds; ++round)
        expectedWide += unitsText;
    std::string expectedNarrow;
    for (int round = 0; round < 59; ++round)
        expectedNarrow += "caf\xC3\x83\xC2\xA9";
    expectedNarrow += "end\xC3\xA9!";
    const std::string path = PathOf("text.spf");
    WriteArchiveFile(path, file);

    for (const std::size_t pieceSize : {1, 2, 3, 7, 64 * 1024})
    {
        SCOPED_TRACE(pieceSize);
        CArchive in = OpenArchiveFile(path, {}, kMaxArchiveFileSize, pieceSize);
        EXPECT_EQ(in.ReadString(), expectedWide);
        EXPECT_EQ(in.ReadString(), expectedNarrow);
        EXPECT_EQ(in.BytesLeft(), 0u);
    }
}

// The file stays open while its records are read; one cut short meanwhile says so.
TEST_F(ArchiveFile, AFileCutShortWhileItIsReadIsAReadError)
{
    const std::string path = PathOf("shrinking.spf");
    WriteArchiveFile(path, std::vector<std::uint8_t>(200000, 0x33));
    CArchive in = OpenArchiveFile(path);
    EXPECT_EQ(in.ReadBytes(10), std::vector<std::uint8_t>(10, 0x33));
    std::filesystem::resize_file(path, 100);
    try
    {
        in.ReadBytes(in.BytesLeft());
        FAIL() << "no error";
    }
    catch (const CArchiveError& error)
    {
        EXPECT_EQ(error.kind(), CArchiveError::Kind::ReadFailed);
        EXPECT_EQ(error.message(), "cannot read '" + path + "': the file ended early");
    }
}

// A pipe with no writer is refused at once instead of holding the reader in open() (a child
// runs the read, so that a wait fails the test by its deadline); so is a folder.
TEST_F(ArchiveFile, APipeOrAFolderIsRefusedWithoutWaiting)
{
    using namespace std::chrono_literals;
    const std::string pipe = PathOf("pipe.spf");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = PathOf("folder.sel");
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
    for (const auto& [path, reason] : {std::pair{pipe, "it is a pipe, not a file"},
                                       std::pair{folder, "it is a folder, not a file"}})
    {
        const std::string expected = "cannot open '" + path + "': " + reason;
        EXPECT_TRUE(RunInChildProcessWithin(5s, [&] {
            try
            {
                ReadThroughArchive(path);
            }
            catch (const CArchiveError& error)
            {
                if (error.kind() == CArchiveError::Kind::ReadFailed && error.message() == expected)
                    return true;
                std::fprintf(stderr, "%s\n", error.what());
            }
            return false;
        })) << path;
    }
}

TEST_F(ArchiveFile, WriteIntoAMissingFolderFailsAndLeavesNothing)
{
    const std::string path = PathOf("no-such-folder/project.spf");
    try
    {
        WriteArchiveFile(path, {1});
        FAIL() << "no error";
    }
    catch (const CArchiveError& error)
    {
        EXPECT_EQ(error.kind(), CArchiveError::Kind::WriteFailed);
    }
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// A project of 3.7 KB saved over itself on a full disk.
TEST_F(ArchiveFile, AWriteThatFindsTheDiskFullKeepsTheOldFileAndSaysWhy)
{
    const std::string path = PathOf("project.spf");
    std::vector<std::uint8_t> old(3700);
    for (std::size_t i = 0; i < old.size(); ++i)
        old[i] = static_cast<std::uint8_t>(i * 13 + 5);
    WriteArchiveFile(path, old);
    std::vector<std::uint8_t> changed = old;
    changed[10] = 0;
    try
    {
        CFileSizeLimit limit(3000);
        ASSERT_TRUE(limit.IsSet());
        WriteArchiveFile(path, changed);
        ADD_FAILURE() << "no error";
    }
    catch (const CArchiveError& error)
    {
        EXPECT_EQ(error.kind(), CArchiveError::Kind::WriteFailed);
        EXPECT_EQ(error.message(), "cannot write '" + path + "': File too large");
    }
    EXPECT_EQ(ReadThroughArchive(path), old);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"project.spf"});
}

} // namespace

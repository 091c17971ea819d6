/*
 * Tests CArchive's byte format and its object graphs. Scalars are little-endian, strings carry
 * length prefixes and convert Windows-1252 and UTF-16 to UTF-8, and counts grow past a word with a
 * marker. Classes and objects share one running index, and a later mention writes only a tag. Test
 * classes are registered by a gtest environment before any test runs. CFixture builds the expected
 * bytes without CArchive, so each layout is checked against an independent spelling. The
 * hostile-input tests require every fault to throw CArchiveError with its kind and the offset
 * where the faulting record starts.
 */
#include "platform/archive/Archive.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;
using Kind = CArchiveError::Kind;

// Its record is the two 32-bit coordinates in order, 8 bytes, which CFixture::Point spells out. It
// writes schema 1 and reads only schema 1, as the "point schema 2" case shows.
class CTestPoint : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CTestPoint)
public:
    CTestPoint() = default;
    CTestPoint(std::int32_t x, std::int32_t y) : m_x(x), m_y(y) {}
    // The same call sequence serves storing and loading, so fields read back only while this order
    // is kept.
    void Serialize(CArchive& ar) override
    {
        ar.Exchange(m_x);
        ar.Exchange(m_y);
    }
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
};
IMPLEMENT_ARCHIVED_CLASS(CTestPoint, 1, 1);

// Its record is the base fields and then the label. Because it is registered with CTestPoint as
// its base, a plain CTestPoint record read where this class is expected is refused as WrongClass.
class CTestLabeledPoint : public CTestPoint
{
    DECLARE_ARCHIVED_CLASS(CTestLabeledPoint)
public:
    void Serialize(CArchive& ar) override
    {
        CTestPoint::Serialize(ar);
        ar.Exchange(m_label);
    }
    std::string m_label;
};
IMPLEMENT_ARCHIVED_DERIVED_CLASS(CTestLabeledPoint, CTestPoint, 1, 1);

// Schema 3 adds the scale after the nested points; schema 2 is still read.
class CTestBox : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CTestBox)
public:
    void Serialize(CArchive& ar) override
    {
        ar.Exchange(m_name);
        ar.ExchangeObjectArray(m_points);
        // This comes after the nested points, whose schema is 1, and still sees the box's own
        // schema.
        if (ar.GetObjectSchema() >= 3)
            ar.Exchange(m_scale);
    }
    std::string m_name;
    std::vector<std::unique_ptr<CTestPoint>> m_points;
    float m_scale = 1.0f;
};
// Writes schema 3 and reads 2 and 3; schemas 1 and 4 are refused with BadSchema.
IMPLEMENT_ARCHIVED_CLASS(CTestBox, 3, 2, 3);

class CTestNode : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CTestNode)
public:
    void Serialize(CArchive& ar) override
    {
        // A null child is written as tag 0 and read back as null, which ends the chain. Each level
        // nests one object deeper, which is what DeepNestingIsRefused limits.
        if (ar.IsStoring())
            ar.WriteObject(m_child.get());
        else
            m_child = ar.ReadObject<CTestNode>();
    }
    std::unique_ptr<CTestNode> m_child;
};
IMPLEMENT_ARCHIVED_CLASS(CTestNode, 1, 1);

// Lists no readable schemas: takes every schema and keeps the one it was given.
class CTestAnySchema : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CTestAnySchema)
public:
    void Serialize(CArchive& ar) override { m_schemaRead = ar.GetObjectSchema(); }
    std::uint16_t m_schemaRead = 0;
};
// Only a written schema and no readable list, so reading accepts any schema number.
IMPLEMENT_ARCHIVED_CLASS(CTestAnySchema, 5);

// Never registered: reading does not know it.
class CTestUnregistered : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CTestUnregistered)
public:
    void Serialize(CArchive&) override {}
};
IMPLEMENT_ARCHIVED_CLASS(CTestUnregistered, 1, 1);

// Reading knows the test classes as the program's start-up makes its own known.
class CTestClassRegistration : public ::testing::Environment
{
public:
    // CTestUnregistered is not in the list; OnlyRegisteredClassesAreRead registers it itself.
    void SetUp() override
    {
        for (const CClassInfo* info : {&CTestPoint::classInfo, &CTestLabeledPoint::classInfo, &CTestBox::classInfo,
                                       &CTestNode::classInfo, &CTestAnySchema::classInfo})
            CClassInfo::Register(*info);
    }
};
::testing::Environment* const g_testClassRegistration =
    ::testing::AddGlobalTestEnvironment(new CTestClassRegistration);

// Builds fixtures byte by byte, independently of CArchive.
class CFixture
{
public:
    CFixture& Byte(std::uint8_t v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    // Low byte first: Word(0x1234) gives 34 12, and Dword writes its low word first.
    CFixture& Word(std::uint16_t v) { return Byte(v & 0xFF).Byte(v >> 8); }
    CFixture& Dword(std::uint32_t v) { return Word(v & 0xFFFF).Word(v >> 16); }
    CFixture& Chars(const std::string& s)
    {
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    // A new-class record is tag 0xFFFF, the schema, the name length and the name without a
    // terminator. NewClass(1, "CTestPoint") is 2+2+2+10 = 16 bytes.
    CFixture& NewClass(std::uint16_t schema, const std::string& name)
    {
        return Word(0xFFFF).Word(schema).Word(static_cast<std::uint16_t>(name.size())).Chars(name);
    }
    CFixture& Point(std::int32_t x, std::int32_t y)
    {
        return Dword(static_cast<std::uint32_t>(x)).Dword(static_cast<std::uint32_t>(y));
    }
    CFixture& Append(const Bytes& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// Does no bounds check: from + size must not pass bytes.size().
Bytes Slice(const Bytes& bytes, std::uint64_t from, std::uint64_t size)
{
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + size));
}

std::unique_ptr<CTestBox> MakeBox(const std::string& name, std::initializer_list<std::pair<int, int>> points)
{
    auto box = std::make_unique<CTestBox>();
    box->m_name = name;
    for (const auto& [x, y] : points)
        box->m_points.push_back(std::make_unique<CTestPoint>(x, y));
    return box;
}

// Each new node takes the chain built so far as its child, so the last one made is the head. A
// length of 0 gives null.
std::unique_ptr<CTestNode> MakeChain(int length)
{
    std::unique_ptr<CTestNode> head;
    for (int i = 0; i < length; ++i)
    {
        auto node = std::make_unique<CTestNode>();
        node->m_child = std::move(head);
        head = std::move(node);
    }
    return head;
}

// --- Scalars, strings, counts --------------------------------------------------------------

TEST(ArchiveScalars, AreLittleEndianAndFloatsKeepTheirBits)
{
    // A quiet NaN with payload 1. Only comparing bits shows it survived, since NaN never compares
    // equal.
    std::uint32_t nanBits = 0x7FC00001;
    float nanWithPayload;
    std::memcpy(&nanWithPayload, &nanBits, sizeof nanWithPayload);

    CArchive out = CArchive::ForStoring();
    out.WriteByte(0xAB);
    out.WriteWord(0x1234);
    out.WriteInt(-2);
    out.WriteDword(0x89ABCDEF);
    out.WriteFloat(1.5f);
    out.WriteDouble(-2.25);
    out.WriteBool(true);
    out.WriteFloat(nanWithPayload);

    // -2 is two's complement, 1.5f is 0x3FC00000, and -2.25 is 0xC002000000000000 with its low
    // dword first. A bool takes four bytes.
    const Bytes expected = CFixture()
                               .Byte(0xAB)
                               .Word(0x1234)
                               .Dword(0xFFFFFFFE)
                               .Dword(0x89ABCDEF)
                               .Dword(0x3FC00000)
                               .Dword(0x00000000)
                               .Dword(0xC0020000)
                               .Dword(1)
                               .Dword(0x7FC00001)
                               .bytes();
    EXPECT_EQ(out.Bytes(), expected);
    EXPECT_EQ(out.Position(), expected.size());

    CArchive in = CArchive::ForLoading(expected);
    EXPECT_EQ(in.ReadByte(), 0xAB);
    EXPECT_EQ(in.ReadWord(), 0x1234);
    EXPECT_EQ(in.ReadInt(), -2);
    EXPECT_EQ(in.ReadDword(), 0x89ABCDEFu);
    EXPECT_EQ(in.ReadFloat(), 1.5f);
    EXPECT_EQ(in.ReadDouble(), -2.25);
    EXPECT_TRUE(in.ReadBool());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(in.ReadFloat()), nanBits);
    EXPECT_EQ(in.BytesLeft(), 0u);
    // Reading past the end throws instead of returning a value.
    EXPECT_THROW(in.ReadByte(), CArchiveError);
}

TEST(ArchiveScalars, BoolReadsAnyNonZeroAsTrue)
{
    // A bool is read as a whole dword, so 2 is true as well.
    CArchive in = CArchive::ForLoading(CFixture().Dword(0).Dword(2).bytes());
    EXPECT_FALSE(in.ReadBool());
    EXPECT_TRUE(in.ReadBool());
}

TEST(ArchiveStrings, LengthPrefixSwitchesAtEachLimit)
{
    struct Case
    {
        std::size_t length;
        Bytes prefix;
    };
    // Under 255 takes one byte; up to 65533 takes 0xFF and a word. From 65534 it is 0xFF, word
    // 0xFFFF and a dword, since word 0xFFFE marks wide text and 0xFFFF the dword form. 70000 =
    // 0x00011170 gives 70 11 01 00.
    const std::vector<Case> cases = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        CArchive out = CArchive::ForStoring();
        out.WriteString(text);
        EXPECT_EQ(out.Bytes(), CFixture().Append(c.prefix).Chars(text).bytes());

        CArchive in = CArchive::ForLoading(out.Bytes());
        EXPECT_EQ(in.ReadString(), text);
        EXPECT_EQ(in.BytesLeft(), 0u);
    }
}

TEST(ArchiveStrings, ReadingConvertsWindows1252AndWideText)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::string expected;
    };
    // "Caf\xE9" is not valid UTF-8, so it is taken as Windows-1252 and é becomes C3 A9. Wide text
    // is 0xFF, the marker word 0xFFFE, then a length in code units by the same scheme. A surrogate
    // pair becomes one four-byte character.
    const std::vector<Case> cases = {
        {"utf8 kept", CFixture().Byte(5).Chars("Caf\xC3\xA9").bytes(), "Caf\xC3\xA9"},
        {"1252 converted", CFixture().Byte(4).Chars("Caf\xE9").bytes(), "Caf\xC3\xA9"},
        {"wide, byte length", CFixture().Byte(0xFF).Word(0xFFFE).Byte(2).Word('A').Word(0xE9).bytes(), "A\xC3\xA9"},
        {"wide, word length", CFixture().Byte(0xFF).Word(0xFFFE).Byte(0xFF).Word(1).Word(0x20AC).bytes(), "\xE2\x82\xAC"},
        {"wide, surrogate pair", CFixture().Byte(0xFF).Word(0xFFFE).Byte(2).Word(0xD83D).Word(0xDE00).bytes(),
         "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CArchive in = CArchive::ForLoading(c.bytes);
        EXPECT_EQ(in.ReadString(), c.expected);
        EXPECT_EQ(in.BytesLeft(), 0u);
    }
}

// A string of up to 16 MiB is written and read; a longer one is refused both ways, and on
// reading at its length prefix, before memory is taken for it and whatever data follows.
TEST(ArchiveStrings, AStringLongerThan16MiBIsRefused)
{
    // 16 << 20 = 16777216 bytes; a string of exactly that length is still accepted.
    constexpr std::uint32_t kLimit = 16u << 20;
    const std::string longest(kLimit, 'q');
    CArchive out = CArchive::ForStoring();
    out.WriteString(longest);
    CArchive in = CArchive::ForLoading(out.Bytes());
    EXPECT_EQ(in.ReadString(), longest);
    EXPECT_THROW(CArchive::ForStoring().WriteString(longest + "q"), CArchiveError);

    struct Case
    {
        const char* name;
        Bytes prefix;
        std::uint64_t bytes;
    };
    // Wide lengths count 16-bit units, and the message gives bytes. kLimit / 2 + 1 units is kLimit
    // + 2 bytes, and 0x58000000 units is 0xB0000000 bytes.
    const std::vector<Case> cases = {
        {"narrow, one byte past", CFixture().Byte(0xFF).Word(0xFFFF).Dword(kLimit + 1).bytes(), kLimit + 1},
        {"narrow, 0xB0000000", CFixture().Byte(0xFF).Word(0xFFFF).Dword(0xB0000000).bytes(), 0xB0000000},
        {"wide, one unit past", CFixture().Byte(0xFF).Word(0xFFFE).Byte(0xFF).Word(0xFFFF).Dword(kLimit / 2 + 1).bytes(),
         kLimit + 2},
        {"wide, 0x58000000 units", CFixture().Byte(0xFF).Word(0xFFFE).Byte(0xFF).Word(0xFFFF).Dword(0x58000000).bytes(),
         0xB0000000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Two bytes ahead of the string, and more data than the limit after its prefix.
        Bytes bytes = CFixture().Word(0x1234).Append(c.prefix).bytes();
        // Enough bytes follow that the refusal can come only from the length, not from running out
        // of data.
        bytes.resize(bytes.size() + kLimit + 4, 'x');
        CArchive tooLong = CArchive::ForLoading(bytes);
        tooLong.ReadWord();
        try
        {
            tooLong.ReadString();
            ADD_FAILURE() << "no error";
        }
        catch (const CArchiveError& error)
        {
            EXPECT_EQ(error.kind(), Kind::TooLong);
            // Offset 2 is where the string's prefix starts, just after the leading word.
            EXPECT_EQ(error.offset(), 2u);
            EXPECT_EQ(error.message(), "a string of " + std::to_string(c.bytes) +
                                           " bytes is longer than the 16 MiB that a file may hold");
        }
    }
}

TEST(ArchiveCounts, UseWordOrMarkerAndDword)
{
    struct Case
    {
        std::uint64_t count;
        Bytes bytes;
    };
    // A count under 0xFFFF is one word; from 0xFFFF on it is the marker word 0xFFFF and a dword.
    // 0x12345 gives FF FF 45 23 01 00.
    const std::vector<Case> cases = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        CArchive out = CArchive::ForStoring();
        out.WriteCount(c.count);
        EXPECT_EQ(out.Bytes(), c.bytes);
        CArchive in = CArchive::ForLoading(c.bytes);
        // An element size of 0 weighs the count against nothing.
        EXPECT_EQ(in.ReadCount(0), c.count);
    }
}

TEST(ArchiveCounts, CountLargerThanTheDataIsRefusedBeforeAnythingIsRead)
{
    // The argument is each element's size. Two elements of 4 bytes fill the 8 bytes that follow
    // exactly, and three of 3 would need 9.
    CArchive fits = CArchive::ForLoading(CFixture().Word(2).Dword(0).Dword(0).bytes());
    EXPECT_EQ(fits.ReadCount(4), 2u);

    CArchive tooMany = CArchive::ForLoading(CFixture().Word(3).Dword(0).Dword(0).bytes());
    EXPECT_THROW(tooMany.ReadCount(3), CArchiveError);

    // count * size would wrap around 64 bits.
    CArchive wraps = CArchive::ForLoading(CFixture().Word(0xFFFF).Dword(0xFFFFFFFF).bytes());
    try
    {
        // 0xFFFFFFFF × 2^33 passes 2^64. The offset reported is 0, where the count starts.
        wraps.ReadCount(std::uint64_t(1) << 33);
        FAIL() << "no error";
    }
    catch (const CArchiveError& error)
    {
        EXPECT_EQ(error.kind(), Kind::BadCount);
        EXPECT_EQ(error.offset(), 0u);
    }
}

// --- Objects -------------------------------------------------------------------------------

TEST(ArchiveObjects, ArraysOfNoneOneAndManyObjects)
{
    const Bytes pointClass = CFixture().NewClass(1, "CTestPoint").bytes();
    struct Case
    {
        std::vector<std::pair<int, int>> points;
        Bytes bytes;
    };
    // An array is a count word and then one object record per element. The first element brings
    // the class record, and each later one refers to class index 1 with tag 0x8001, which is
    // 0x8000 with the index.
    const std::vector<Case> cases = {
        {{}, CFixture().Word(0).bytes()},
        {{{1, 2}}, CFixture().Word(1).Append(pointClass).Point(1, 2).bytes()},
        {{{1, 2}, {3, 4}, {-5, 6}},
         CFixture().Word(3).Append(pointClass).Point(1, 2).Word(0x8001).Point(3, 4).Word(0x8001).Point(-5, 6).bytes()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.points.size());
        std::vector<std::unique_ptr<CTestPoint>> points;
        for (const auto& [x, y] : c.points)
            points.push_back(std::make_unique<CTestPoint>(x, y));
        CArchive out = CArchive::ForStoring();
        out.WriteObjectArray(points);
        EXPECT_EQ(out.Bytes(), c.bytes);

        CArchive in = CArchive::ForLoading(c.bytes);
        const auto read = in.ReadObjectArray<CTestPoint>();
        ASSERT_EQ(read.size(), c.points.size());
        for (std::size_t i = 0; i < read.size(); ++i)
        {
            EXPECT_EQ(read[i]->m_x, c.points[i].first);
            EXPECT_EQ(read[i]->m_y, c.points[i].second);
        }
        EXPECT_EQ(in.BytesLeft(), 0u);
    }
}

TEST(ArchiveObjects, SameObjectTwiceIsWrittenAsItsIndexAndNullAsZero)
{
    CTestPoint point(7, 8);
    CArchive out = CArchive::ForStoring();
    out.WriteObject(&point);
    out.WriteObject(&point);
    out.WriteObject(nullptr);
    // Class index 1, object index 2.
    EXPECT_EQ(out.Bytes(), CFixture().NewClass(1, "CTestPoint").Point(7, 8).Word(2).Word(0).bytes());
}

// A class seen before is written as 0x8000 with its index, an object seen before as its bare
// index.
TEST(ArchiveObjects, ClassesAndObjectsShareOneIndexAcrossNesting)
{
    const auto first = MakeBox("b", {{1, 2}, {3, 4}});
    const auto second = MakeBox("", {});
    CArchive out = CArchive::ForStoring();
    out.WriteObject(first.get());
    out.WriteObject(second.get());
    out.WriteObject(second.get());

    // CTestBox is index 1, the first box 2, CTestPoint 3, the points 4 and 5, the second box 6.
    const Bytes expected = CFixture()
                               .NewClass(3, "CTestBox")
                               .Byte(1)
                               .Chars("b")
                               .Word(2)
                               .NewClass(1, "CTestPoint")
                               .Point(1, 2)
                               .Word(0x8003)
                               .Point(3, 4)
                               .Dword(0x3F800000)
                               .Word(0x8001)
                               .Byte(0)
                               .Word(0)
                               .Dword(0x3F800000)
                               .Word(6)
                               .bytes();
    EXPECT_EQ(out.Bytes(), expected);
}

TEST(ArchiveObjects, IndicesPast32766UseTheBigTags)
{
    // 0x7FFF points use indices 2 to 0x8000, so the box class and the boxes come after what a word
    // tag can name.
    constexpr std::size_t kPointCount = 0x7FFF;
    std::vector<std::unique_ptr<CTestPoint>> points;
    for (std::size_t i = 0; i < kPointCount; ++i)
        points.push_back(std::make_unique<CTestPoint>(static_cast<int>(i), 0));
    const auto firstBox = MakeBox("", {});
    const auto secondBox = MakeBox("", {});

    // CTestPoint is index 1, the points 2..0x8000, CTestBox 0x8001, the boxes 0x8002, 0x8003.
    CArchive out = CArchive::ForStoring();
    out.WriteObjectArray(points);
    out.WriteObject(firstBox.get());
    // Records where the second box starts, so its tag can be sliced out.
    const std::uint64_t secondBoxAt = out.Position();
    out.WriteObject(secondBox.get());
    const std::uint64_t backReferencesAt = out.Position();
    out.WriteObject(points[0x7FFC].get());
    out.WriteObject(points[0x7FFD].get());

    const Bytes& bytes = out.Bytes();
    EXPECT_EQ(Slice(bytes, 0, 2), (Bytes{0xFF, 0x7F}));
    // 0x8001 does not fit beside the 0x8000 class flag in a word. The escape word 0x7FFF follows,
    // then a dword carrying the class flag in its top bit.
    EXPECT_EQ(Slice(bytes, secondBoxAt, 6), CFixture().Word(0x7FFF).Dword(0x80008001).bytes());
    // Point 0x7FFC is object 0x7FFE and still fits in a word. Point 0x7FFD is object 0x7FFF, which
    // equals the escape, so it takes 0x7FFF and a dword.
    EXPECT_EQ(Slice(bytes, backReferencesAt, bytes.size() - backReferencesAt),
              CFixture().Word(0x7FFE).Word(0x7FFF).Dword(0x7FFF).bytes());

    // Reading resolves the big class tag; the big object tag names the object already read
    // (which an owner may not take a second time).
    CArchive in = CArchive::ForLoading(
        CFixture().Append(Slice(bytes, 0, backReferencesAt)).Word(0x7FFF).Dword(0x7FFF).bytes());
    EXPECT_EQ(in.ReadObjectArray<CTestPoint>().size(), kPointCount);
    EXPECT_NE(in.ReadObject<CTestBox>(), nullptr);
    EXPECT_NE(in.ReadObject<CTestBox>(), nullptr);
    try
    {
        in.ReadObject<CTestPoint>();
        FAIL() << "no error";
    }
    catch (const CArchiveError& error)
    {
        EXPECT_EQ(error.kind(), Kind::BadValue);
        EXPECT_EQ(error.message(), "object 32767 is referenced a second time, but an object has only one owner");
    }
}

TEST(ArchiveObjects, RoundTripKeepsValuesAndDerivedClasses)
{
    // The UTF-8 name must come back byte for byte. The third point is derived and stored through a
    // CTestPoint pointer.
    auto box = MakeBox("Gr\xC3\xBC\xC3\x9F" "e", {{1, -1}, {2, -2}});
    box->m_scale = 0.25f;
    auto labeled = std::make_unique<CTestLabeledPoint>();
    labeled->m_x = 9;
    labeled->m_label = "nine";
    box->m_points.push_back(std::move(labeled));

    CArchive out = CArchive::ForStoring();
    out.WriteObject(box.get());
    out.WriteObject(MakeChain(50).get());

    CArchive in = CArchive::ForLoading(out.Bytes());
    const auto read = in.ReadObject<CTestBox>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_name, box->m_name);
    EXPECT_EQ(read->m_scale, 0.25f);
    ASSERT_EQ(read->m_points.size(), 3u);
    EXPECT_EQ(read->m_points[1]->m_y, -2);
    // The derived class comes back from its class record, not from the array's element type.
    const auto* readLabeled = dynamic_cast<const CTestLabeledPoint*>(read->m_points[2].get());
    ASSERT_NE(readLabeled, nullptr);
    EXPECT_EQ(readLabeled->m_x, 9);
    EXPECT_EQ(readLabeled->m_label, "nine");

    int depth = 0;
    // Each step takes over the child, which frees the node before it; the loop counts nodes up to
    // the null child.
    for (auto node = in.ReadObject<CTestNode>(); node; node = std::move(node->m_child))
        ++depth;
    EXPECT_EQ(depth, 50);
    EXPECT_EQ(in.BytesLeft(), 0u);
}

TEST(ArchiveObjects, SchemaOfTheRecordIsSeenAfterNestedObjects)
{
    // Schema 2 has no scale; schema 3 has it after the nested points of schema 1.
    const Bytes schema2 = CFixture().NewClass(2, "CTestBox").Byte(0).Word(1).NewClass(1, "CTestPoint").Point(4, 5).bytes();
    const Bytes schema3 =
        CFixture().NewClass(3, "CTestBox").Byte(0).Word(1).NewClass(1, "CTestPoint").Point(4, 5).Dword(0x40000000).bytes();

    CArchive old = CArchive::ForLoading(schema2);
    // Schema 2 carries no scale, so the default 1.0 stays and no bytes are left over.
    EXPECT_EQ(old.ReadObject<CTestBox>()->m_scale, 1.0f);
    EXPECT_EQ(old.BytesLeft(), 0u);

    CArchive current = CArchive::ForLoading(schema3);
    const auto box = current.ReadObject<CTestBox>();
    EXPECT_EQ(box->m_scale, 2.0f);
    EXPECT_EQ(box->m_points.at(0)->m_y, 5);
    EXPECT_EQ(current.BytesLeft(), 0u);
}

TEST(ArchiveObjects, ClassWithoutReadableListTakesAnySchema)
{
    // Serialize only records the schema, so the record has no fields after its class header.
    CArchive in = CArchive::ForLoading(CFixture().NewClass(77, "CTestAnySchema").bytes());
    EXPECT_EQ(in.ReadObject<CTestAnySchema>()->m_schemaRead, 77);

    CTestAnySchema object;
    CArchive out = CArchive::ForStoring();
    out.WriteObject(&object);
    EXPECT_EQ(out.Bytes(), CFixture().NewClass(5, "CTestAnySchema").bytes());
}

TEST(ArchiveObjects, OnlyRegisteredClassesAreRead)
{
    const Bytes record = CFixture().NewClass(1, "CTestUnregistered").bytes();
    // Before registration, Find gives nullptr and reading refuses the class as UnknownClass.
    EXPECT_EQ(CClassInfo::Find("CTestUnregistered"), nullptr);
    CArchive before = CArchive::ForLoading(record);
    try
    {
        before.ReadObject<CTestUnregistered>();
        ADD_FAILURE() << "an unregistered class was read";
    }
    catch (const CArchiveError& error)
    {
        EXPECT_EQ(error.kind(), Kind::UnknownClass);
    }

    CClassInfo::Register(CTestUnregistered::classInfo);
    // Registering twice is accepted, and Find still gives the same class info.
    CClassInfo::Register(CTestUnregistered::classInfo);
    EXPECT_EQ(CClassInfo::Find("CTestUnregistered"), &CTestUnregistered::classInfo);
    CArchive after = CArchive::ForLoading(record);
    EXPECT_NE(after.ReadObject<CTestUnregistered>(), nullptr);
}

// --- Hostile input -------------------------------------------------------------------------

TEST(ArchiveHostile, TruncationAtEveryByteIsAnError)
{
    auto box = MakeBox("name", {{1, 2}, {3, 4}});
    box->m_points.push_back(std::make_unique<CTestLabeledPoint>());
    CArchive out = CArchive::ForStoring();
    out.WriteObject(box.get());
    const Bytes& whole = out.Bytes();

    // Every shorter prefix, the empty one included, is tried. BadCount is allowed because a cut
    // can leave a count that promises more elements than the bytes left.
    for (std::size_t size = 0; size < whole.size(); ++size)
    {
        SCOPED_TRACE(size);
        CArchive in = CArchive::ForLoading(Slice(whole, 0, size));
        try
        {
            in.ReadObject<CTestBox>();
            ADD_FAILURE() << "no error";
        }
        catch (const CArchiveError& error)
        {
            EXPECT_TRUE(error.kind() == Kind::EndOfData || error.kind() == Kind::BadCount) << error.what();
        }
    }
}

TEST(ArchiveHostile, FaultsAreReportedWithTheirKindAndOffset)
{
    using Reader = std::function<void(CArchive&)>;
    const Reader readPoint = [](CArchive& ar) { ar.ReadObject<CTestPoint>(); };
    const Reader readBox = [](CArchive& ar) { ar.ReadObject<CTestBox>(); };
    const Reader readPoints = [](CArchive& ar) { ar.ReadObjectArray<CTestPoint>(); };
    const Bytes onePoint = CFixture().NewClass(1, "CTestPoint").Point(0, 0).bytes();  // class 1, object 2
    // 2 is the count word in front of the point.
    const std::uint64_t afterOnePoint = 2 + onePoint.size();

    struct Case
    {
        const char* name;
        Bytes bytes;
        Reader read;
        Kind kind;
        std::uint64_t offset;
    };
    // Each offset is where the faulting tag, name or string prefix begins. In "string past the
    // end" the box class record takes 14 bytes, 0xFF sits at 14 and length 1000 at 15, so the
    // characters would start at 17. The TooLong cases report 14, the start of the prefix. Class
    // index 0 is refused because indices start at 1.
    const std::vector<Case> cases = {
        {"absurd count", CFixture().Word(0xFFFF).Dword(0xFFFFFFFF).bytes(), readPoints, Kind::BadCount, 0},
        {"unknown class", CFixture().NewClass(1, "CFoo").bytes(), readPoint, Kind::UnknownClass, 0},
        {"wrong class", CFixture().NewClass(3, "CTestBox").Byte(0).Word(0).Dword(0).bytes(), readPoint,
         Kind::WrongClass, 0},
        {"base where derived expected", CFixture().Word(1).Append(onePoint).bytes(),
         [](CArchive& ar) { ar.ReadObjectArray<CTestLabeledPoint>(); }, Kind::WrongClass, 2},
        {"point schema 2", CFixture().NewClass(2, "CTestPoint").Point(0, 0).bytes(), readPoint, Kind::BadSchema, 0},
        {"box schema 1", CFixture().NewClass(1, "CTestBox").bytes(), readBox, Kind::BadSchema, 0},
        {"box schema 4", CFixture().NewClass(4, "CTestBox").bytes(), readBox, Kind::BadSchema, 0},
        {"object index past the table", CFixture().Word(5).bytes(), readPoint, Kind::BadIndex, 0},
        {"class index past the table", CFixture().Word(0x8001).bytes(), readPoint, Kind::BadIndex, 0},
        {"class index 0", CFixture().Word(0x8000).bytes(), readPoint, Kind::BadIndex, 0},
        {"big class index past the table", CFixture().Word(0x7FFF).Dword(0x80000005).bytes(), readPoint,
         Kind::BadIndex, 0},
        {"class tag naming an object", CFixture().Word(2).Append(onePoint).Word(0x8002).bytes(), readPoints,
         Kind::BadIndex, afterOnePoint},
        {"object tag naming a class", CFixture().Word(2).Append(onePoint).Word(1).bytes(), readPoints, Kind::BadIndex,
         afterOnePoint},
        {"object read twice", CFixture().Word(2).Append(onePoint).Word(2).bytes(), readPoints, Kind::BadValue,
         afterOnePoint},
        {"null array element", CFixture().Word(1).Word(0).bytes(), readPoints, Kind::BadValue, 2},
        {"class name past the end", CFixture().Word(0xFFFF).Word(1).Word(0xFFFF).Chars("CTest").bytes(), readPoint,
         Kind::EndOfData, 6},
        {"string past the end", CFixture().NewClass(3, "CTestBox").Byte(0xFF).Word(1000).bytes(), readBox,
         Kind::EndOfData, 17},
        {"wide string past the end", CFixture().NewClass(3, "CTestBox").Byte(0xFF).Word(0xFFFE).Byte(100).bytes(),
         readBox, Kind::EndOfData, 18},
        {"string longer than a file holds",
         CFixture().NewClass(3, "CTestBox").Byte(0xFF).Word(0xFFFF).Dword(0xFFFFFFFF).bytes(), readBox, Kind::TooLong,
         14},
        {"wide string longer than a file holds",
         CFixture().NewClass(3, "CTestBox").Byte(0xFF).Word(0xFFFE).Byte(0xFF).Word(0xFFFF).Dword(0x7FFFFFFF).bytes(),
         readBox, Kind::TooLong, 14},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CArchive in = CArchive::ForLoading(c.bytes);
        try
        {
            c.read(in);
            ADD_FAILURE() << "no error";
        }
        catch (const CArchiveError& error)
        {
            EXPECT_EQ(error.kind(), c.kind) << error.what();
            EXPECT_EQ(error.offset(), c.offset) << error.what();
        }
    }
}

TEST(ArchiveHostile, MessagesNameTheFaultAndTheOffset)
{
    const auto messageOf = [](const Bytes& bytes) -> std::string {
        CArchive in = CArchive::ForLoading(bytes);
        try
        {
            in.ReadObject<CTestPoint>();
        }
        catch (const CArchiveError& error)
        {
            // what() ends the message with " at offset" and the offset.
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(messageOf(CFixture().NewClass(1, "CFoo").bytes()), "unknown class 'CFoo' at offset 0");
    EXPECT_EQ(messageOf(CFixture().NewClass(7, "CTestPoint").bytes()), "schema 7 of class CTestPoint is not readable at offset 0");
}

TEST(ArchiveHostile, DeepNestingIsRefused)
{
    // A chain of kMaxObjectDepth nodes is read. One more node, or 1000, is refused as BadValue,
    // though writing such a chain succeeds.
    for (const int depth : {CArchive::kMaxObjectDepth, CArchive::kMaxObjectDepth + 1, 1000})
    {
        SCOPED_TRACE(depth);
        CArchive out = CArchive::ForStoring();
        out.WriteObject(MakeChain(depth).get());
        CArchive in = CArchive::ForLoading(out.Bytes());
        if (depth <= CArchive::kMaxObjectDepth)
        {
            EXPECT_NE(in.ReadObject<CTestNode>(), nullptr);
            continue;
        }
        try
        {
            in.ReadObject<CTestNode>();
            ADD_FAILURE() << "no error";
        }
        catch (const CArchiveError& error)
        {
            EXPECT_EQ(error.kind(), Kind::BadValue);
        }
    }
}

} // namespace

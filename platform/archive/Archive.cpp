/*
 * Reads and writes a little-endian binary archive of scalars, length-prefixed strings, counts and
 * objects tagged by registered class. Storing appends to a byte vector; loading reads from an
 * owned vector, a borrowed span, or a reader through a window of buffered bytes that Take,
 * TakeInto and Refill slide forward. Classes and objects share one index sequence, so a later tag
 * can name an earlier class, and loading rebuilds that numbering in the same order as storing.
 * Malformed input throws a CArchiveError carrying the offset where the bad value starts.
 */
#include "platform/archive/Archive.h"

#include "platform/archive/TextEncoding.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace
{

// Tags of objects written through a pointer.
constexpr std::uint16_t kNullTag = 0;
// A tag word of 0xFFFF introduces a class not seen before, followed by its schema, name length and
// name; 0x7FFF says a 32-bit tag follows; otherwise bit 15 marks a class index and the low 15 bits
// hold the index.
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint16_t kClassBit = 0x8000;
constexpr std::uint32_t kBigClassBit = 0x80000000;

// String length prefixes.
constexpr std::uint8_t kByteLengthLimit = 0xFF;
// In a length prefix, 0xFFFE after the 0xFF byte marks a wide string and 0xFFFF says a 32-bit
// length follows.
constexpr std::uint16_t kWideMark = 0xFFFE;
constexpr std::uint16_t kWordLengthMark = 0xFFFF;

// Counts below 0xFFFF take one word; 0xFFFF says a 32-bit count follows.
constexpr std::uint16_t kWordCountLimit = 0xFFFF;

std::string StringTooLongText(std::uint64_t bytes)
{
    constexpr std::uint64_t kMebibyte = std::uint64_t(1) << 20;
    return "a string of " + std::to_string(bytes) + " bytes is longer than the " +
           std::to_string(CArchive::kMaxStringBytes / kMebibyte) + " MiB that a file may hold";
}

// A function-local static is built on first call, so classes registering from static initializers
// in other files find it ready whatever their order.
std::map<std::string, const CClassInfo*>& ClassRegistry()
{
    static std::map<std::string, const CClassInfo*> registry;
    return registry;
}

// Restores a value when the scope ends, also when an exception leaves it.
template <class T>
class CRestoreOnExit
{
public:
    // Saves a copy of the value now and writes it back in the destructor.
    explicit CRestoreOnExit(T& target) : m_target(target), m_saved(target) {}
    ~CRestoreOnExit() { m_target = m_saved; }
    CRestoreOnExit(const CRestoreOnExit&) = delete;
    CRestoreOnExit& operator=(const CRestoreOnExit&) = delete;

private:
    T& m_target;
    T m_saved;
};

} // namespace

CArchiveError::CArchiveError(Kind kind, const std::string& message, std::uint64_t offset)
    : std::runtime_error(message + " at offset " + std::to_string(offset)), m_kind(kind), m_message(message),
      m_offset(offset), m_hasOffset(true)
{
}

CArchiveError::CArchiveError(Kind kind, const std::string& message)
    : std::runtime_error(message), m_kind(kind), m_message(message), m_offset(0), m_hasOffset(false)
{
}

CClassInfo::CClassInfo(const char* name, std::uint16_t schema, std::initializer_list<std::uint16_t> readableSchemas,
                       Factory factory, const CClassInfo* base)
    : m_name(name), m_schema(schema), m_readableSchemas(readableSchemas), m_factory(factory), m_base(base)
{
}

// emplace leaves an existing entry alone, so when two classes register one name the first stays.
void CClassInfo::Register(const CClassInfo& info)
{
    ClassRegistry().emplace(info.m_name, &info);
}

// An empty list accepts every schema.
bool CClassInfo::CanRead(std::uint16_t schema) const
{
    return m_readableSchemas.empty() ||
           std::find(m_readableSchemas.begin(), m_readableSchemas.end(), schema) != m_readableSchemas.end();
}

// Walks the base chain starting at this class, so a class counts as a kind of itself.
bool CClassInfo::IsA(const CClassInfo& other) const
{
    for (const CClassInfo* info = this; info; info = info->m_base)
    {
        if (info == &other)
            return true;
    }
    return false;
}

const CClassInfo* CClassInfo::Find(const std::string& name)
{
    const auto& registry = ClassRegistry();
    const auto found = registry.find(name);
    return found == registry.end() ? nullptr : found->second;
}

CArchive::CArchive(bool loading, std::vector<std::uint8_t> bytes)
    : m_loading(loading), m_bytes(std::move(bytes)), m_data(m_bytes), m_size(m_data.size())
{
}

// The archive does not own these bytes: the caller keeps them alive while it reads.
CArchive::CArchive(std::span<const std::uint8_t> bytes) : m_loading(true), m_data(bytes), m_size(bytes.size())
{
}

CArchive CArchive::ForLoading(std::vector<std::uint8_t> bytes)
{
    return CArchive(true, std::move(bytes));
}

CArchive CArchive::ForLoadingInPlace(std::span<const std::uint8_t> bytes)
{
    return CArchive(bytes);
}

CArchive CArchive::ForLoadingFrom(std::vector<std::uint8_t> firstBytes, std::unique_ptr<CArchiveReader> reader,
                                  std::uint64_t size, std::size_t pieceSize)
{
    CArchive ar(true, std::move(firstBytes));
    ar.m_reader = std::move(reader);
    // The size is the whole stream's, never less than the bytes already at hand; a piece size of 0
    // becomes 1 so that every refill reads something.
    ar.m_size = std::max<std::uint64_t>(size, ar.m_data.size());
    ar.m_pieceSize = std::max<std::size_t>(pieceSize, 1);
    return ar;
}

CArchive CArchive::ForStoring()
{
    return CArchive(false, {});
}

void CArchive::Fail(CArchiveError::Kind kind, const std::string& message) const
{
    Fail(kind, message, m_pos);
}

void CArchive::Fail(CArchiveError::Kind kind, const std::string& message, std::uint64_t offset)
{
    throw CArchiveError(kind, message, offset);
}

void CArchive::Need(std::uint64_t size) const
{
    // Checked against the total size rather than the window, so an archive with a reader fails
    // here before trying to read past the stream.
    if (size > BytesLeft())
    {
        Fail(CArchiveError::Kind::EndOfData, "unexpected end of data: " + std::to_string(size) + " bytes needed, " +
                                                 std::to_string(BytesLeft()) + " left");
    }
}

const std::uint8_t* CArchive::Take(std::uint64_t size)
{
    // The returned pointer points into the window and holds only until the next read, which may
    // refill and move the bytes.
    Need(size);
    if (m_pos + size > WindowEnd())
        Refill(size);
    const std::uint8_t* bytes = m_data.data() + (m_pos - m_windowStart);
    m_pos += size;
    return bytes;
}

void CArchive::TakeInto(std::uint8_t* out, std::uint64_t size)
{
    Need(size);
    // Copies what the window holds, then the rest either through Take, which refills at least a
    // piece, or, when the rest is a piece or more, straight from the reader into the output. With
    // a piece size of 65536 and 100 bytes in the window, a 1,000,000-byte read copies 100 and
    // reads 999,900 directly.
    const std::uint64_t atHand = std::min(size, WindowEnd() - m_pos);
    if (atHand > 0)
        std::memcpy(out, m_data.data() + (m_pos - m_windowStart), static_cast<std::size_t>(atHand));
    m_pos += atHand;
    out += atHand;
    size -= atHand;
    // Without a reader the window holds every byte, so after Need nothing is left here.
    if (size == 0)
        return;
    if (size < m_pieceSize)
    {
        std::memcpy(out, Take(size), static_cast<std::size_t>(size));
        return;
    }
    // The window is emptied and restarted at the new position, so the next Take refills from the
    // reader.
    m_data = {};
    m_windowStart = m_pos;
    m_reader->Read(out, static_cast<std::size_t>(size));
    m_pos += size;
    m_windowStart = m_pos;
}

void CArchive::Refill(std::uint64_t size)
{
    // Only an archive with a reader gets here: Need has found the bytes, and without a reader
    // the window holds them all.
    const std::uint64_t kept = WindowEnd() - m_pos;
    // The unread tail moves to the front of the buffer, and the buffer grows to at least a piece.
    // With 3 bytes kept, 8 wanted, a piece of 4096 and 10000 left, the buffer becomes 4096 bytes
    // and 4093 are read. memmove is used because the tail and the front lie in the same buffer.
    const std::uint64_t wanted = std::min(std::max<std::uint64_t>(size, m_pieceSize), BytesLeft());
    if (kept > 0)
        std::memmove(m_bytes.data(), m_data.data() + (m_pos - m_windowStart), static_cast<std::size_t>(kept));
    // The span is cleared before resizing, which can move the buffer it views.
    m_data = {};
    m_windowStart = m_pos;
    m_bytes.resize(static_cast<std::size_t>(wanted));
    m_reader->Read(m_bytes.data() + kept, static_cast<std::size_t>(wanted - kept));
    m_data = m_bytes;
}

// Scalars ---------------------------------------------------------------------------------

void CArchive::WriteBytes(const std::uint8_t* data, std::size_t size)
{
    m_bytes.insert(m_bytes.end(), data, data + size);
    // While storing, the position is always the end of the buffer.
    m_pos = m_bytes.size();
}

std::vector<std::uint8_t> CArchive::ReadBytes(std::uint64_t size)
{
    Need(size);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    TakeInto(bytes.data(), size);
    return bytes;
}

void CArchive::WriteByte(std::uint8_t v)
{
    WriteBytes(&v, 1);
}

void CArchive::WriteWord(std::uint16_t v)
{
    // A word is written low byte first, as every scalar here is little-endian.
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    WriteBytes(bytes, sizeof bytes);
}

void CArchive::WriteDword(std::uint32_t v)
{
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    WriteBytes(bytes, sizeof bytes);
}

void CArchive::WriteInt(std::int32_t v)
{
    WriteDword(static_cast<std::uint32_t>(v));
}

void CArchive::WriteBool(bool v)
{
    // A bool takes four bytes, 1 or 0; reading takes any nonzero value as true.
    WriteInt(v ? 1 : 0);
}

void CArchive::WriteFloat(float v)
{
    // The float's bit pattern is stored as is.
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    WriteDword(bits);
}

void CArchive::WriteDouble(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // Low dword first, then the high one.
    WriteDword(static_cast<std::uint32_t>(bits));
    WriteDword(static_cast<std::uint32_t>(bits >> 32));
}

std::uint8_t CArchive::ReadByte()
{
    return *Take(1);
}

std::uint16_t CArchive::ReadWord()
{
    const std::uint8_t* bytes = Take(2);
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t CArchive::ReadDword()
{
    const std::uint8_t* bytes = Take(4);
    std::uint32_t v = 0;
    // Assembled from the highest byte down, so the bytes 01 00 00 00 read as 1.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | bytes[i];
    return v;
}

std::int32_t CArchive::ReadInt()
{
    return static_cast<std::int32_t>(ReadDword());
}

bool CArchive::ReadBool()
{
    return ReadInt() != 0;
}

float CArchive::ReadFloat()
{
    const std::uint32_t bits = ReadDword();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double CArchive::ReadDouble()
{
    // Checking all eight bytes first makes a short double fail at its start rather than after its
    // low half.
    Need(8);
    const std::uint64_t low = ReadDword();
    const std::uint64_t bits = low | (static_cast<std::uint64_t>(ReadDword()) << 32);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Strings and counts ----------------------------------------------------------------------

void CArchive::WriteString(const std::string& s)
{
    // Lengths below 255 take one byte; below 0xFFFE, the byte 0xFF and a word; otherwise 0xFF,
    // 0xFFFF and a dword. A 300-byte string starts FF 2C 01. A length of 0xFFFE goes to the dword
    // form, since as a word it would mark a wide string.
    const std::uint64_t length = s.size();
    if (length < kByteLengthLimit)
    {
        WriteByte(static_cast<std::uint8_t>(length));
    }
    else if (length < kWideMark)
    {
        WriteByte(kByteLengthLimit);
        WriteWord(static_cast<std::uint16_t>(length));
    }
    else
    {
        if (length > kMaxStringBytes)
            Fail(CArchiveError::Kind::WriteFailed, StringTooLongText(length));
        WriteByte(kByteLengthLimit);
        WriteWord(kWordLengthMark);
        WriteDword(static_cast<std::uint32_t>(length));
    }
    WriteBytes(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

std::uint32_t CArchive::ReadStringLength(bool& wide)
{
    wide = false;
    std::uint8_t byteLength = ReadByte();
    if (byteLength < kByteLengthLimit)
        return byteLength;
    std::uint16_t wordLength = ReadWord();
    // The prefix FF FE FF 05, for example, reads as a wide string of five characters, which
    // ReadString counts as 10 bytes.
    if (wordLength == kWideMark)
    {
        // A wide string: the whole length prefix follows again, counting 2-byte characters.
        wide = true;
        byteLength = ReadByte();
        if (byteLength < kByteLengthLimit)
            return byteLength;
        wordLength = ReadWord();
    }
    if (wordLength < kWordLengthMark)
        return wordLength;
    // Only 0xFFFF leads on to a 32-bit length.
    return ReadDword();
}

std::string CArchive::ReadString()
{
    const std::uint64_t at = m_pos;
    bool wide = false;
    const std::uint64_t length = ReadStringLength(wide);
    const std::uint64_t size = wide ? length * 2 : length;
    // The limit is checked before Need, so an oversized length reports TooLong at the prefix's
    // offset instead of an end of data.
    if (size > kMaxStringBytes)
        Fail(CArchiveError::Kind::TooLong, StringTooLongText(size), at);
    Need(size);
    if (wide)
        return ReadWideText(size);
    // Read straight into the string, which is then converted where it stands.
    std::string text(static_cast<std::size_t>(size), '\0');
    TakeInto(reinterpret_cast<std::uint8_t*>(text.data()), size);
    return NarrowTextToUtf8(std::move(text));
}

std::string CArchive::ReadWideText(std::uint64_t size)
{
    std::string text;
    // Every code unit gives at least one byte of UTF-8.
    text.reserve(static_cast<std::size_t>(size / 2));
    CUtf16LeDecoder decoder;
    // The text is read in pieces no larger than the piece size, and one decoder runs across them,
    // so a character split between pieces still decodes; Finish ends whatever is left. A zero size
    // never enters the loop.
    std::vector<std::uint8_t> piece(static_cast<std::size_t>(std::min<std::uint64_t>(size, m_pieceSize)));
    for (std::uint64_t left = size; left > 0;)
    {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
        TakeInto(piece.data(), count);
        decoder.Append(std::span(piece.data(), count), text);
        left -= count;
    }
    decoder.Finish(text);
    return text;
}

void CArchive::WriteCount(std::uint64_t count)
{
    if (count < kWordCountLimit)
    {
        WriteWord(static_cast<std::uint16_t>(count));
        return;
    }
    // Counts above 32 bits cannot be written; 70000, for example, is written FF FF 70 11 01 00.
    if (count > 0xFFFFFFFFu)
        Fail(CArchiveError::Kind::WriteFailed, "a count of " + std::to_string(count) + " is too large");
    WriteWord(kWordCountLimit);
    WriteDword(static_cast<std::uint32_t>(count));
}

std::uint64_t CArchive::ReadCount(std::uint64_t minElementBytes)
{
    const std::uint64_t at = m_pos;
    std::uint64_t count = ReadWord();
    if (count == kWordCountLimit)
        count = ReadDword();
    // Each element needs at least minElementBytes, so a count that the remaining bytes cannot hold
    // is refused before any allocation: with 10 bytes left and 4 per element, a count of 3 fails.
    // Dividing instead of multiplying avoids overflow, and 0 turns the check off.
    if (minElementBytes != 0 && count > BytesLeft() / minElementBytes)
    {
        Fail(CArchiveError::Kind::BadCount,
             "count " + std::to_string(count) + " is more than the " + std::to_string(BytesLeft()) +
                 " bytes left can hold",
             at);
    }
    return count;
}

// Objects ---------------------------------------------------------------------------------

void CArchive::WriteIndexTag(std::uint32_t index, std::uint32_t bigFlag)
{
    // Index 5 of a class is written as 0x8005; an index of 0x7FFF or more is written as 0x7FFF and
    // a dword, with bit 31 as the class mark.
    if (index < kBigObjectTag)
    {
        WriteWord(static_cast<std::uint16_t>(index | (bigFlag ? kClassBit : 0)));
        return;
    }
    WriteWord(kBigObjectTag);
    WriteDword(index | bigFlag);
}

void CArchive::WriteClass(const CClassInfo& info)
{
    // Classes and objects share m_storeMap and one index counter, numbered in the order they are
    // first written.
    if (const auto found = m_storeMap.find(&info); found != m_storeMap.end())
    {
        WriteIndexTag(found->second, kBigClassBit);
        return;
    }
    WriteWord(kNewClassTag);
    WriteWord(info.schema());
    // The name's length goes out as one word.
    WriteWord(static_cast<std::uint16_t>(info.name().size()));
    WriteBytes(reinterpret_cast<const std::uint8_t*>(info.name().data()), info.name().size());
    m_storeMap.emplace(&info, m_nextIndex++);
}

void CArchive::WriteObject(const CSerializable* object)
{
    if (!object)
    {
        WriteWord(kNullTag);
        return;
    }
    // The address of the most derived object, so one object reached through different base
    // pointers has a single entry.
    const void* address = dynamic_cast<const void*>(object);
    if (const auto found = m_storeMap.find(address); found != m_storeMap.end())
    {
        WriteIndexTag(found->second, 0);
        return;
    }
    const CClassInfo& info = object->GetClassInfo();
    WriteClass(info);
    // The class takes its index before the object, the order ReadObjectOf follows.
    m_storeMap.emplace(address, m_nextIndex++);

    // The schema is the object's class schema while it serializes and the outer one again
    // afterwards, also when Serialize throws.
    CRestoreOnExit<std::uint16_t> restoreSchema(m_objectSchema);
    m_objectSchema = info.schema();
    // Serialize serves both directions; storing only reads the object.
    const_cast<CSerializable*>(object)->Serialize(*this);
}

const CClassInfo& CArchive::ReadNewClass(std::uint64_t tagOffset, std::uint16_t& schema)
{
    schema = ReadWord();
    const std::uint16_t nameLength = ReadWord();
    const std::string name(reinterpret_cast<const char*>(Take(nameLength)), nameLength);

    const CClassInfo* info = CClassInfo::Find(name);
    if (!info)
        Fail(CArchiveError::Kind::UnknownClass, "unknown class '" + name + "'", tagOffset);
    if (!info->CanRead(schema))
    {
        Fail(CArchiveError::Kind::BadSchema,
             "schema " + std::to_string(schema) + " of class " + name + " is not readable", tagOffset);
    }
    // Indices only grow, so m_loadedClasses stays sorted by index for FindLoadedClass's binary
    // search.
    m_loadedClasses.push_back({++m_loadCount, info, schema});
    return *info;
}

const CArchive::LoadedClass* CArchive::FindLoadedClass(std::uint32_t index) const
{
    const auto found =
        std::lower_bound(m_loadedClasses.begin(), m_loadedClasses.end(), index,
                         [](const LoadedClass& loaded, std::uint32_t wanted) { return loaded.index < wanted; });
    return found != m_loadedClasses.end() && found->index == index ? &*found : nullptr;
}

const CClassInfo& CArchive::LookUpClass(std::uint32_t index, std::uint64_t tagOffset, std::uint16_t& schema) const
{
    // Indices start at 1, since 0 is the null tag.
    if (index == 0 || index > m_loadCount)
        Fail(CArchiveError::Kind::BadIndex, "class index " + std::to_string(index) + " is not in the archive", tagOffset);
    const LoadedClass* loaded = FindLoadedClass(index);
    if (!loaded)
        Fail(CArchiveError::Kind::BadIndex, "index " + std::to_string(index) + " names an object, not a class", tagOffset);
    schema = loaded->schema;
    return *loaded->info;
}

void CArchive::RefuseObjectReference(std::uint32_t index, std::uint64_t tagOffset) const
{
    // Always throws: loading accepts no reference to an earlier object, and the message tells why
    // the index was refused.
    if (index > m_loadCount)
        Fail(CArchiveError::Kind::BadIndex, "object index " + std::to_string(index) + " is not in the archive", tagOffset);
    if (FindLoadedClass(index))
        Fail(CArchiveError::Kind::BadIndex, "index " + std::to_string(index) + " names a class, not an object", tagOffset);
    Fail(CArchiveError::Kind::BadValue,
         "object " + std::to_string(index) + " is referenced a second time, but an object has only one owner", tagOffset);
}

std::unique_ptr<CSerializable> CArchive::ReadObjectOf(const CClassInfo& expected)
{
    const std::uint64_t tagOffset = m_pos;
    const std::uint16_t wordTag = ReadWord();

    const CClassInfo* info = nullptr;
    std::uint16_t schema = 0;
    if (wordTag == kNewClassTag)
    {
        info = &ReadNewClass(tagOffset, schema);
    }
    else
    {
        // A word tag moves its class bit from bit 15 to bit 31: 0x8003 becomes 0x80000003, class
        // 3.
        const std::uint32_t tag = wordTag == kBigObjectTag
                                      ? ReadDword()
                                      : (static_cast<std::uint32_t>(wordTag & kClassBit) << 16) | (wordTag & ~kClassBit);
        if (!(tag & kBigClassBit))
        {
            // A zero tag is a null pointer, also when written as a dword.
            if (tag == kNullTag)
                return nullptr;
            RefuseObjectReference(tag, tagOffset);
        }
        info = &LookUpClass(tag & ~kBigClassBit, tagOffset, schema);
    }

    // The class must be the expected one or derive from it.
    if (!info->IsA(expected))
    {
        Fail(CArchiveError::Kind::WrongClass,
             "an object of class " + info->name() + " where " + expected.name() + " was expected", tagOffset);
    }
    // Nesting is capped, because each nested object recurses through Serialize.
    if (m_depth >= kMaxObjectDepth)
    {
        Fail(CArchiveError::Kind::BadValue,
             "objects are nested more than " + std::to_string(kMaxObjectDepth) + " levels deep", tagOffset);
    }

    std::unique_ptr<CSerializable> object = info->Create();
    // The new object takes the next index, matching the index that storing gave it after its
    // class.
    ++m_loadCount;

    // Schema and depth return to the outer object's values when Serialize returns or throws.
    CRestoreOnExit<std::uint16_t> restoreSchema(m_objectSchema);
    CRestoreOnExit<int> restoreDepth(m_depth);
    m_objectSchema = schema;
    ++m_depth;
    object->Serialize(*this);
    return object;
}

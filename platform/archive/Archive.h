#pragma once

// Binary archive of project (.spf) and library (.sel) files: little-endian scalars,
// length-prefixed strings, counted object arrays and objects written through a pointer with
// class records and one shared class/object index. The byte layout is fixed, so that every
// existing file loads and every file written stays readable:
// - strings: a BYTE length; 0xFF and a WORD length; or 0xFF, 0xFFFF and a DWORD length; then
//   the bytes. 0xFF 0xFFFE starts a UTF-16LE string whose length prefix follows again.
// - counts: a WORD, or 0xFFFF and a DWORD.
// - objects through a pointer: WORD 0 for null; 0xFFFF, schema, name length and name for a
//   class seen the first time; (0x8000 | class index) for a class seen before; any other value
//   refers to an object already written. 0x7FFF announces a DWORD tag (class bit 0x80000000).
//   Classes and objects share one running index starting at 1.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class CArchive;
class CSerializable;

// The one error type of every archive fault: what went wrong and the byte offset where.
class CArchiveError : public std::runtime_error
{
public:
    enum class Kind
    {
        EndOfData,     // a record runs past the end of the data
        UnknownClass,  // a class name that no registered class has
        BadSchema,     // a schema the class does not read
        BadIndex,      // an index not read yet, or a class's index where an object's belongs, or the reverse
        WrongClass,    // an object of another class than the one expected
        BadCount,      // a count or size larger than the data could hold
        TooLong,       // a string or block longer than any file of the format holds
        BadValue,      // a field value that the record does not allow
        WriteFailed,   // the data could not be written
        ReadFailed,    // the file could not be read
    };

    // A fault in the data: what() ends with " at offset N".
    CArchiveError(Kind kind, const std::string& message, std::uint64_t offset);
    // A fault of a file as a whole (opening, reading, writing): no offset, offset() is 0.
    CArchiveError(Kind kind, const std::string& message);

    Kind kind() const { return m_kind; }
    std::uint64_t offset() const { return m_offset; }
    bool HasOffset() const { return m_hasOffset; }
    // The message without the offset suffix.
    const std::string& message() const { return m_message; }

private:
    Kind m_kind;
    std::string m_message;
    std::uint64_t m_offset;
    bool m_hasOffset;
};

// Describes one archived class: its name in files, the schema it writes, the schemas it reads
// and how to make an empty object of it. Instances are static members of the classes (see
// DECLARE_ARCHIVED_CLASS). Reading knows a class by its name only once it was registered:
// explicitly, not from a static initialiser, as the linker drops the object files of a static
// library that nothing refers to.
class CClassInfo
{
public:
    using Factory = std::unique_ptr<CSerializable> (*)();

    // An empty `readableSchemas` means the class reads every schema (and judges it itself).
    CClassInfo(const char* name, std::uint16_t schema, std::initializer_list<std::uint16_t> readableSchemas,
               Factory factory, const CClassInfo* base = nullptr);

    const std::string& name() const { return m_name; }
    std::uint16_t schema() const { return m_schema; }
    bool CanRead(std::uint16_t schema) const;
    std::unique_ptr<CSerializable> Create() const { return m_factory(); }
    // True when this class is `other` or derives from it.
    bool IsA(const CClassInfo& other) const;

    // Makes the class known to reading by its name; registering it again changes nothing.
    static void Register(const CClassInfo& info);
    // The registered class of that name; null when none is.
    static const CClassInfo* Find(const std::string& name);

private:
    std::string m_name;
    std::uint16_t m_schema;
    std::vector<std::uint16_t> m_readableSchemas;
    Factory m_factory;
    const CClassInfo* m_base;
};

// Base of every class that is written through a pointer or as an element of an object array.
class CSerializable
{
public:
    virtual ~CSerializable() = default;
    virtual const CClassInfo& GetClassInfo() const = 0;
    // Writes or reads the object's own record; on reading, ar.GetObjectSchema() gives the
    // schema of the class record that introduced the object.
    virtual void Serialize(CArchive& ar) = 0;
};

// In the class body: the class's static CClassInfo and its override.
#define DECLARE_ARCHIVED_CLASS(ClassName)                                             \
public:                                                                               \
    static const CClassInfo classInfo;                                                \
    const CClassInfo& GetClassInfo() const override { return ClassName::classInfo; } \
                                                                                      \
private:

// In the class's source file: name, written schema, then every schema it reads (none listed:
// it reads them all).
#define IMPLEMENT_ARCHIVED_CLASS(ClassName, schema, ...)                                         \
    const CClassInfo ClassName::classInfo(#ClassName, schema, {__VA_ARGS__},                    \
                                          []() -> std::unique_ptr<CSerializable> {              \
                                              return std::make_unique<ClassName>();              \
                                          })

// The same for a class derived from another archived class, so that reading accepts it where
// its base is expected.
#define IMPLEMENT_ARCHIVED_DERIVED_CLASS(ClassName, BaseName, schema, ...)                      \
    const CClassInfo ClassName::classInfo(                                                       \
        #ClassName, schema, {__VA_ARGS__},                                                       \
        []() -> std::unique_ptr<CSerializable> { return std::make_unique<ClassName>(); },        \
        &BaseName::classInfo)

// Where a loading archive takes the bytes it has not read yet, in order, when they are not all
// in memory (a file read as far as its records go).
class CArchiveReader
{
public:
    virtual ~CArchiveReader() = default;
    // Reads exactly the next `size` bytes; raises CArchiveError (ReadFailed) when it cannot.
    virtual void Read(std::uint8_t* data, std::size_t size) = 0;
};

class CArchive
{
public:
    // Objects nested deeper than this are refused on reading, so hostile data cannot exhaust
    // the stack.
    static constexpr int kMaxObjectDepth = 256;
    // The most elements that reading reserves room for before it has read them.
    static constexpr std::uint64_t kCountReservedAhead = 4096;
    // The longest string in bytes that is written or read. Names are short and the project notes
    // are typed text, so 16 MiB, some sixteen million characters, is far above what a user
    // stores; a longer length is a damaged field, refused before any memory is taken for it.
    static constexpr std::uint64_t kMaxStringBytes = std::uint64_t(16) << 20;
    // How much an archive with a reader reads at a time; a longer run is read as one piece.
    static constexpr std::size_t kDefaultPieceSize = 64 * 1024;

    // A loading archive over bytes (the archive keeps its own copy).
    static CArchive ForLoading(std::vector<std::uint8_t> bytes);
    // A loading archive that reads the caller's bytes where they are, without a copy of a
    // whole file; the bytes must outlive the archive.
    static CArchive ForLoadingInPlace(std::span<const std::uint8_t> bytes);
    // A loading archive over `size` bytes, of which `firstBytes` are the start and `reader`
    // gives the rest, `pieceSize` bytes at a time as the records need them: memory and time
    // follow what is read, not `size`, which only bounds the counts and lengths that reading
    // accepts.
    static CArchive ForLoadingFrom(std::vector<std::uint8_t> firstBytes, std::unique_ptr<CArchiveReader> reader,
                                   std::uint64_t size, std::size_t pieceSize = kDefaultPieceSize);
    // A storing archive that collects bytes in memory; Bytes() gives them.
    static CArchive ForStoring();

    CArchive(CArchive&&) = default;
    CArchive& operator=(CArchive&&) = default;
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_loading; }
    bool IsStoring() const { return !m_loading; }

    // Storing: the bytes written so far.
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    // Loading: the offset of the next byte to read; storing: the number of bytes written.
    std::uint64_t Position() const { return m_pos; }
    std::uint64_t BytesLeft() const { return m_loading ? m_size - m_pos : 0; }

    // Scalars.
    void WriteByte(std::uint8_t v);
    void WriteWord(std::uint16_t v);
    void WriteInt(std::int32_t v);
    void WriteDword(std::uint32_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    // A BOOL: a 4-byte int, 1 or 0; on reading any non-zero value is true.
    void WriteBool(bool v);
    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::int32_t ReadInt();
    std::uint32_t ReadDword();
    float ReadFloat();
    double ReadDouble();
    bool ReadBool();
    void WriteBytes(const std::uint8_t* data, std::size_t size);
    // Reads exactly `size` bytes; checked against the bytes left before anything is allocated.
    std::vector<std::uint8_t> ReadBytes(std::uint64_t size);

    // Reads or writes by direction: for records whose fields are the same both ways.
    void Exchange(std::uint8_t& v) { m_loading ? void(v = ReadByte()) : WriteByte(v); }
    void Exchange(std::uint16_t& v) { m_loading ? void(v = ReadWord()) : WriteWord(v); }
    void Exchange(std::int32_t& v) { m_loading ? void(v = ReadInt()) : WriteInt(v); }
    void Exchange(std::uint32_t& v) { m_loading ? void(v = ReadDword()) : WriteDword(v); }
    void Exchange(float& v) { m_loading ? void(v = ReadFloat()) : WriteFloat(v); }
    void Exchange(double& v) { m_loading ? void(v = ReadDouble()) : WriteDouble(v); }
    void Exchange(bool& v) { m_loading ? void(v = ReadBool()) : WriteBool(v); }
    void Exchange(std::string& v) { m_loading ? void(v = ReadString()) : WriteString(v); }

    // Length-prefixed narrow strings. Written as the UTF-8 bytes they hold; on reading, text
    // that is not valid UTF-8 is taken as Windows-1252 and converted. Wide strings (the
    // 0xFF 0xFFFE prefix) are read from UTF-16LE. A string of more than kMaxStringBytes is
    // refused both ways (WriteFailed, TooLong).
    void WriteString(const std::string& s);
    std::string ReadString();

    // Element counts of arrays: WORD, or 0xFFFF and a DWORD. ReadCount refuses a count whose
    // elements, at `minElementBytes` each, could not fit in the bytes left; 0 reads the count
    // unchecked, so a caller that allocates for its elements must pass at least 1.
    void WriteCount(std::uint64_t count);
    std::uint64_t ReadCount(std::uint64_t minElementBytes);

    // Objects through a pointer: null, a new object with its class record, or (when storing
    // an object already written) its index.
    void WriteObject(const CSerializable* object);
    // Reads an object that the caller will own: null, or a new object of class T or a class
    // derived from it. A back-reference to an object already read is refused: every object
    // of these files has exactly one owner.
    template <class T>
    std::unique_ptr<T> ReadObject()
    {
        std::unique_ptr<CSerializable> object = ReadObjectOf(T::classInfo);
        return std::unique_ptr<T>(static_cast<T*>(object.release()));
    }

    // Object arrays: count, then each element through a pointer. Null elements are refused on
    // reading (owned arrays never hold them).
    template <class T>
    void WriteObjectArray(const std::vector<std::unique_ptr<T>>& items)
    {
        WriteCount(items.size());
        for (const auto& item : items)
            WriteObject(item.get());
    }
    template <class T>
    std::vector<std::unique_ptr<T>> ReadObjectArray()
    {
        const std::uint64_t count = ReadCount(2);
        std::vector<std::unique_ptr<T>> items;
        // The count is believed only as far as the elements read so far bear it out.
        items.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, kCountReservedAhead)));
        for (std::uint64_t i = 0; i < count; ++i)
        {
            const std::uint64_t at = Position();
            auto item = ReadObject<T>();
            if (!item)
                Fail(CArchiveError::Kind::BadValue, "null element in an object array", at);
            items.push_back(std::move(item));
        }
        return items;
    }
    // Reads or writes by direction; reading replaces the array's content.
    template <class T>
    void ExchangeObjectArray(std::vector<std::unique_ptr<T>>& items)
    {
        if (m_loading)
            items = ReadObjectArray<T>();
        else
            WriteObjectArray(items);
    }

    // The schema of the class record that introduced the object being read (inside Serialize,
    // also after nested objects have been read); while storing, the class's own schema.
    std::uint16_t GetObjectSchema() const { return m_objectSchema; }

    // Raises the archive error of the given kind at an offset (the current one by default).
    [[noreturn]] void Fail(CArchiveError::Kind kind, const std::string& message) const;
    [[noreturn]] static void Fail(CArchiveError::Kind kind, const std::string& message, std::uint64_t offset);

private:
    struct LoadedClass
    {
        std::uint32_t index = 0;
        const CClassInfo* info = nullptr;
        std::uint16_t schema = 0;
    };

    CArchive(bool loading, std::vector<std::uint8_t> bytes);
    explicit CArchive(std::span<const std::uint8_t> bytes);

    void Need(std::uint64_t size) const;
    // The next `size` bytes, in the window until the next read; reading moves past them.
    const std::uint8_t* Take(std::uint64_t size);
    // Copies the next `size` bytes out; a long run bypasses the window.
    void TakeInto(std::uint8_t* out, std::uint64_t size);
    std::uint64_t WindowEnd() const { return m_windowStart + m_data.size(); }
    // Makes the window start at the current position and hold at least `size` bytes.
    void Refill(std::uint64_t size);
    std::uint32_t ReadStringLength(bool& wide);
    std::string ReadWideText(std::uint64_t size);
    std::unique_ptr<CSerializable> ReadObjectOf(const CClassInfo& expected);
    // The class record of a 0xFFFF tag; the class takes the next index.
    const CClassInfo& ReadNewClass(std::uint64_t tagOffset, std::uint16_t& schema);
    // The class read with that index; null when the index is an object's or none at all.
    const LoadedClass* FindLoadedClass(std::uint32_t index) const;
    const CClassInfo& LookUpClass(std::uint32_t index, std::uint64_t tagOffset, std::uint16_t& schema) const;
    [[noreturn]] void RefuseObjectReference(std::uint32_t index, std::uint64_t tagOffset) const;
    void WriteIndexTag(std::uint32_t index, std::uint32_t bigFlag);
    void WriteClass(const CClassInfo& info);

    bool m_loading;
    // Storing: the bytes written. Loading: the archive's own copy or the window read from
    // m_reader, if it has either.
    std::vector<std::uint8_t> m_bytes;
    // Loading: the bytes at hand (m_bytes or the caller's), which start at m_windowStart. Without
    // a reader they are all the bytes.
    std::span<const std::uint8_t> m_data;
    std::uint64_t m_windowStart = 0;
    std::unique_ptr<CArchiveReader> m_reader;
    std::size_t m_pieceSize = kDefaultPieceSize;
    // Loading: the number of bytes in all.
    std::uint64_t m_size = 0;
    std::uint64_t m_pos = 0;
    std::uint16_t m_objectSchema = 0;

    // Storing: index of every class (by info) and object (by address) written so far.
    std::map<const void*, std::uint32_t> m_storeMap;
    std::uint32_t m_nextIndex = 1;
    // Loading: the number of classes and objects read so far, which is the index of the last
    // one; and the classes among them, by ascending index. Objects are only counted: no object
    // may be referenced again, and a file holds far more objects than classes.
    std::uint32_t m_loadCount = 0;
    std::vector<LoadedClass> m_loadedClasses;
    // Loading: objects being read now, one inside another.
    int m_depth = 0;
};

// The largest project or library file: every file that writing allows, reading accepts.
constexpr std::uint64_t kMaxArchiveFileSize = std::uint64_t(4) << 30;

// The most bytes of a file's start that are read before the rest, for a header check. Each
// file's magic string fits.
constexpr std::size_t kArchiveHeaderSize = 64;

// Looks at the first kArchiveHeaderSize bytes of a file (the whole of a shorter file) before
// the rest is read; it throws to refuse the file, and what it throws reaches the caller.
using CArchiveHeaderCheck = std::function<void(const std::vector<std::uint8_t>& header)>;

// Whole-file helpers. Opening gives a loading archive that reads the file as far as its records
// go, never more: a file of any size whose records end early, or run past its end, is read no
// further than that. Writing goes through CSafeFileWriter (platform/files/SafeFileWriter.h), so
// a failed save leaves the old file as it was. Both raise CArchiveError (ReadFailed,
// WriteFailed) with the system's error text on failure, also while the archive reads.
// Opening takes regular files only (platform/files/RegularFile.h), so a pipe or a device is
// refused without waiting on it; with a header check, a file of another kind is refused
// whatever its size, before its size is even looked at. Opening refuses a file larger than
// `maxSize`, and writing refuses such a file before it writes anything; tests pass a smaller
// bound. The archive reads the file `pieceSize` bytes at a time.
CArchive OpenArchiveFile(const std::string& path, const CArchiveHeaderCheck& checkHeader = {},
                         std::uint64_t maxSize = kMaxArchiveFileSize,
                         std::size_t pieceSize = CArchive::kDefaultPieceSize);
void WriteArchiveFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                      std::uint64_t maxSize = kMaxArchiveFileSize);

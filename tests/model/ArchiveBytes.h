#pragma once

// Expected archive bytes built field by field, and helpers that store and load one object
// through a pointer as the files hold them.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"

class ArchiveBytes
{
public:
    ArchiveBytes& Byte(std::uint8_t v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    ArchiveBytes& Word(std::uint16_t v) { return Byte(v & 0xFF).Byte(v >> 8); }
    ArchiveBytes& Int(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        return Word(u & 0xFFFF).Word(u >> 16);
    }
    ArchiveBytes& Float(float v)
    {
        std::int32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return Int(bits);
    }
    // A string shorter than 255 characters: its length byte, then the characters.
    ArchiveBytes& String(const std::string& s)
    {
        Byte(static_cast<std::uint8_t>(s.size()));
        for (char c : s)
            Byte(static_cast<std::uint8_t>(c));
        return *this;
    }
    ArchiveBytes& Bytes(const std::vector<std::uint8_t>& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // A class record seen for the first time: 0xFFFF, schema, name length and name.
    ArchiveBytes& NewClass(const std::string& name, std::uint16_t schema)
    {
        Word(0xFFFF).Word(schema).Word(static_cast<std::uint16_t>(name.size()));
        for (char c : name)
            Byte(static_cast<std::uint8_t>(c));
        return *this;
    }
    // A class record already met, by its index in the archive.
    ArchiveBytes& ClassRef(std::uint16_t index) { return Word(0x8000 | index); }

    const std::vector<std::uint8_t>& Get() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

inline std::vector<std::uint8_t> StoreObject(const CSerializable& object)
{
    CArchive ar = CArchive::ForStoring();
    ar.WriteObject(&object);
    return ar.Bytes();
}

// Loads one object of class T and checks that the record used every byte.
template <class T>
std::unique_ptr<T> LoadObject(const std::vector<std::uint8_t>& bytes)
{
    CArchive ar = CArchive::ForLoading(bytes);
    auto object = ar.ReadObject<T>();
    if (ar.BytesLeft() != 0)
        throw std::runtime_error(std::to_string(ar.BytesLeft()) + " bytes left unread");
    return object;
}

// The kind of archive error that loading raises; fails the test when it raises none.
template <class T>
CArchiveError::Kind LoadErrorKind(const std::vector<std::uint8_t>& bytes)
{
    try
    {
        CArchive ar = CArchive::ForLoading(bytes);
        ar.ReadObject<T>();
    }
    catch (const CArchiveError& error)
    {
        return error.kind();
    }
    throw std::runtime_error("loading raised no archive error");
}

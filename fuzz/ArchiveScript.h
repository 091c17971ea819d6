#pragma once

// The input of the archive harness: an archive read as a script of steps, each a kind byte and
// then the record of that kind (scalars, strings, raw bytes, counts, objects through a pointer
// and object arrays of two small archived classes of the harness's own). What was read is
// written again and must read back the same.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"

// Schema 2: name, value, one child through a pointer and an array of children; schema 1 (still
// read): name and value only.
class CFuzzNode : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CFuzzNode)

public:
    void Serialize(CArchive& ar) override;

    std::string m_name;
    std::int32_t m_value = 0;
    std::unique_ptr<CFuzzNode> m_child;
    std::vector<std::unique_ptr<CFuzzNode>> m_children;
};

// A derived class, read wherever a node is expected: name and a weight.
class CFuzzLeaf : public CFuzzNode
{
    DECLARE_ARCHIVED_CLASS(CFuzzLeaf)

public:
    void Serialize(CArchive& ar) override;

    double m_weight = 0.0;
};

enum class EArchiveStep : std::uint8_t
{
    Byte,
    Word,
    Int,
    Dword,
    Float,
    Double,
    Bool,
    String,
    Bytes,  // a count, then that many bytes
    Count,  // a count alone, read unchecked
    Object,
    ObjectArray,
};
inline constexpr int kArchiveStepKinds = 12;

struct CArchiveScriptStep
{
    EArchiveStep kind = EArchiveStep::Byte;
    // Scalars (floating-point ones by their bits), bools as 0 or 1, counts.
    std::uint64_t number = 0;
    std::string text;
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<CFuzzNode> node;
    std::vector<std::unique_ptr<CFuzzNode>> nodes;
};

// Steps until the data ends; a kind byte names kind (byte % kArchiveStepKinds). Raises
// CArchiveError for a record the data does not hold.
std::vector<CArchiveScriptStep> ReadArchiveScript(CArchive& ar);
void WriteArchiveScript(CArchive& ar, const std::vector<CArchiveScriptStep>& steps);
bool SameArchiveScript(const std::vector<CArchiveScriptStep>& a, const std::vector<CArchiveScriptStep>& b);

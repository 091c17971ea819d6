/*
 * Turns archive bytes into a list of steps and back, and compares two such lists, for the archive
 * fuzzer. ReadArchiveScript reads a kind byte and then that kind's value until no bytes remain;
 * WriteArchiveScript writes each kind byte and value; SameArchiveScript compares the lists field
 * by field and walks node trees through SameNode. CFuzzNode and CFuzzLeaf are the archived classes
 * that the object steps read and write.
 */
#include "fuzz/ArchiveScript.h"

#include <bit>

IMPLEMENT_ARCHIVED_CLASS(CFuzzNode, 2, 1, 2);
IMPLEMENT_ARCHIVED_DERIVED_CLASS(CFuzzLeaf, CFuzzNode, 1, 1);

namespace
{

// A CFuzzNode of schema 1 holds only a name and a value; on load, any other schema also reads the
// child and the children.
constexpr std::uint16_t kNodeSchemaWithoutChildren = 1;

// Declared ahead because it and SameNodes call each other.
bool SameNode(const CFuzzNode* a, const CFuzzNode* b);

bool SameNodes(const std::vector<std::unique_ptr<CFuzzNode>>& a, const std::vector<std::unique_ptr<CFuzzNode>>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (!SameNode(a[i].get(), b[i].get()))
            return false;
    }
    return true;
}

bool SameNode(const CFuzzNode* a, const CFuzzNode* b)
{
    // Two nulls are equal; one null alone is not.
    if (a == nullptr || b == nullptr)
        return a == b;
    if (&a->GetClassInfo() != &b->GetClassInfo() || a->m_name != b->m_name || a->m_value != b->m_value)
        return false;
    // Weights compare by bit pattern, so a NaN counts as equal to the same NaN, and 0.0 and -0.0
    // count as different.
    if (&a->GetClassInfo() == &CFuzzLeaf::classInfo &&
        std::bit_cast<std::uint64_t>(static_cast<const CFuzzLeaf*>(a)->m_weight) !=
            std::bit_cast<std::uint64_t>(static_cast<const CFuzzLeaf*>(b)->m_weight))
        return false;
    return SameNode(a->m_child.get(), b->m_child.get()) && SameNodes(a->m_children, b->m_children);
}

void ReadStep(CArchive& ar, CArchiveScriptStep& step)
{
    switch (step.kind)
    {
    case EArchiveStep::Byte: step.number = ar.ReadByte(); break;
    case EArchiveStep::Word: step.number = ar.ReadWord(); break;
    // The signed value is kept as its 32-bit pattern and WriteStep casts it back, so -1
    // round-trips through 0xFFFFFFFF.
    case EArchiveStep::Int: step.number = static_cast<std::uint32_t>(ar.ReadInt()); break;
    case EArchiveStep::Dword: step.number = ar.ReadDword(); break;
    // Floats and doubles are kept as bit patterns so that NaNs compare equal in SameArchiveScript.
    case EArchiveStep::Float: step.number = std::bit_cast<std::uint32_t>(ar.ReadFloat()); break;
    case EArchiveStep::Double: step.number = std::bit_cast<std::uint64_t>(ar.ReadDouble()); break;
    case EArchiveStep::Bool: step.number = ar.ReadBool() ? 1 : 0; break;
    case EArchiveStep::String: step.text = ar.ReadString(); break;
    case EArchiveStep::Bytes: step.bytes = ar.ReadBytes(ar.ReadCount(1)); break;
    case EArchiveStep::Count: step.number = ar.ReadCount(0); break;
    case EArchiveStep::Object: step.node = ar.ReadObject<CFuzzNode>(); break;
    case EArchiveStep::ObjectArray: step.nodes = ar.ReadObjectArray<CFuzzNode>(); break;
    }
}

void WriteStep(CArchive& ar, const CArchiveScriptStep& step)
{
    switch (step.kind)
    {
    case EArchiveStep::Byte: ar.WriteByte(static_cast<std::uint8_t>(step.number)); break;
    case EArchiveStep::Word: ar.WriteWord(static_cast<std::uint16_t>(step.number)); break;
    case EArchiveStep::Int: ar.WriteInt(static_cast<std::int32_t>(step.number)); break;
    case EArchiveStep::Dword: ar.WriteDword(static_cast<std::uint32_t>(step.number)); break;
    case EArchiveStep::Float: ar.WriteFloat(std::bit_cast<float>(static_cast<std::uint32_t>(step.number))); break;
    case EArchiveStep::Double: ar.WriteDouble(std::bit_cast<double>(step.number)); break;
    case EArchiveStep::Bool: ar.WriteBool(step.number != 0); break;
    case EArchiveStep::String: ar.WriteString(step.text); break;
    case EArchiveStep::Bytes:
        ar.WriteCount(step.bytes.size());
        ar.WriteBytes(step.bytes.data(), step.bytes.size());
        break;
    case EArchiveStep::Count: ar.WriteCount(step.number); break;
    case EArchiveStep::Object: ar.WriteObject(step.node.get()); break;
    case EArchiveStep::ObjectArray: ar.WriteObjectArray(step.nodes); break;
    }
}

} // namespace

void CFuzzNode::Serialize(CArchive& ar)
{
    ar.Exchange(m_name);
    ar.Exchange(m_value);
    if (ar.IsStoring())
    {
        ar.WriteObject(m_child.get());
        ar.WriteObjectArray(m_children);
    }
    else if (ar.GetObjectSchema() != kNodeSchemaWithoutChildren)
    {
        m_child = ar.ReadObject<CFuzzNode>();
        m_children = ar.ReadObjectArray<CFuzzNode>();
    }
}

void CFuzzLeaf::Serialize(CArchive& ar)
{
    // A leaf archives only its name and weight, so on load its value, child and children stay as
    // constructed.
    ar.Exchange(m_name);
    ar.Exchange(m_weight);
}

std::vector<CArchiveScriptStep> ReadArchiveScript(CArchive& ar)
{
    std::vector<CArchiveScriptStep> steps;
    while (ar.BytesLeft() > 0)
    {
        CArchiveScriptStep& step = steps.emplace_back();
        // The modulo maps every byte to some kind, so any input parses as a script until the bytes
        // run out or a read throws.
        step.kind = static_cast<EArchiveStep>(ar.ReadByte() % kArchiveStepKinds);
        ReadStep(ar, step);
    }
    return steps;
}

void WriteArchiveScript(CArchive& ar, const std::vector<CArchiveScriptStep>& steps)
{
    for (const CArchiveScriptStep& step : steps)
    {
        ar.WriteByte(static_cast<std::uint8_t>(step.kind));
        WriteStep(ar, step);
    }
}

bool SameArchiveScript(const std::vector<CArchiveScriptStep>& a, const std::vector<CArchiveScriptStep>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (a[i].kind != b[i].kind || a[i].number != b[i].number || a[i].text != b[i].text ||
            a[i].bytes != b[i].bytes || !SameNode(a[i].node.get(), b[i].node.get()) ||
            !SameNodes(a[i].nodes, b[i].nodes))
            return false;
    }
    return true;
}

// Archive harness seeds: scripts of every step kind, written by the archive itself, and the
// records that it never writes (wide and Windows-1252 strings, an older schema) laid out byte
// by byte.

#include <bit>
#include <memory>
#include <string>

#include "fuzz/ArchiveScript.h"
#include "fuzz/seeds/Seeds.h"

namespace
{

// Builds a step that carries only a number; its text, bytes and nodes stay empty.
CArchiveScriptStep Number(EArchiveStep kind, std::uint64_t number)
{
    CArchiveScriptStep step;
    step.kind = kind;
    step.number = number;
    return step;
}

CArchiveScriptStep Text(const std::string& text)
{
    CArchiveScriptStep step;
    step.kind = EArchiveStep::String;
    step.text = text;
    return step;
}

// The node starts with no child and no children.
std::unique_ptr<CFuzzNode> Node(const std::string& name, std::int32_t value)
{
    auto node = std::make_unique<CFuzzNode>();
    node->m_name = name;
    node->m_value = value;
    return node;
}

// Returned as a CFuzzNode pointer, so the leaf sits wherever a node is expected; its value stays
// 0.
std::unique_ptr<CFuzzNode> Leaf(const std::string& name, double weight)
{
    auto leaf = std::make_unique<CFuzzLeaf>();
    leaf->m_name = name;
    leaf->m_weight = weight;
    return leaf;
}

// Seeds built here go through the harness's own writer, so their bytes have the layout
// WriteArchiveScript gives.
std::vector<std::uint8_t> Script(const std::vector<CArchiveScriptStep>& steps)
{
    CArchive ar = CArchive::ForStoring();
    WriteArchiveScript(ar, steps);
    return ar.Bytes();
}

std::vector<std::uint8_t> Scalars()
{
    std::vector<CArchiveScriptStep> steps;
    steps.push_back(Number(EArchiveStep::Byte, 0x5A));
    steps.push_back(Number(EArchiveStep::Word, 0xBEEF));
    // The negative Int is kept as its 32-bit two's complement, 4294843840, zero-extended into
    // number.
    steps.push_back(Number(EArchiveStep::Int, static_cast<std::uint32_t>(-123456)));
    steps.push_back(Number(EArchiveStep::Dword, 0xDEADBEEF));
    // Floating-point values go in by their bits, as the step's number field requires.
    steps.push_back(Number(EArchiveStep::Float, std::bit_cast<std::uint32_t>(3.25f)));
    steps.push_back(Number(EArchiveStep::Double, std::bit_cast<std::uint64_t>(-1.5e300)));
    steps.push_back(Number(EArchiveStep::Bool, 1));
    return Script(steps);
}

std::vector<std::uint8_t> StringsAndCounts()
{
    std::vector<CArchiveScriptStep> steps;
    steps.push_back(Text("short"));
    // The literal is split so that the hex escape before it does not swallow the e.
    steps.push_back(Text("Gr\xC3\xBC\xC3\x9F"
                         "e"));
    // A length of 300 does not fit in one byte.
    steps.push_back(Text(std::string(300, 'w')));
    CArchiveScriptStep bytes;
    bytes.kind = EArchiveStep::Bytes;
    bytes.bytes = {1, 2, 3, 250, 0};
    steps.push_back(std::move(bytes));
    // Counts just below and above 65535; 70000 needs more than 16 bits.
    steps.push_back(Number(EArchiveStep::Count, 0xFFFE));
    steps.push_back(Number(EArchiveStep::Count, 70000));
    return Script(steps);
}

std::vector<std::uint8_t> Objects()
{
    auto root = Node("root", 1);
    root->m_child = Leaf("only child", 0.25);
    root->m_children.push_back(Node("first", 2));
    root->m_children.push_back(Leaf("second", -4.0));
    // The grandchild sits in an array element, so nesting runs through arrays as well as through
    // m_child.
    root->m_children[0]->m_children.push_back(Node("grandchild", 3));

    std::vector<CArchiveScriptStep> steps;
    CArchiveScriptStep tree;
    tree.kind = EArchiveStep::Object;
    tree.node = std::move(root);
    steps.push_back(std::move(tree));
    // An Object step whose node stays null.
    steps.push_back(Number(EArchiveStep::Object, 0));
    CArchiveScriptStep array;
    array.kind = EArchiveStep::ObjectArray;
    array.nodes.push_back(Node("a", 10));
    array.nodes.push_back(Leaf("b", 1e-9));
    array.nodes.push_back(Node("c", -10));
    steps.push_back(std::move(array));
    return Script(steps);
}

// A chain of nodes, each the child of the one before.
std::vector<std::uint8_t> DeepChain()
{
    // Root 0 plus 39 more gives a chain of 40 nodes, each named and valued by its depth.
    auto root = Node("0", 0);
    CFuzzNode* last = root.get();
    for (int depth = 1; depth < 40; ++depth)
    {
        last->m_child = Node(std::to_string(depth), depth);
        last = last->m_child.get();
    }
    std::vector<CArchiveScriptStep> steps;
    CArchiveScriptStep chain;
    chain.kind = EArchiveStep::Object;
    chain.node = std::move(root);
    steps.push_back(std::move(chain));
    return Script(steps);
}

// A wide string, a Windows-1252 one and a node of the older schema, which the archive reads
// but never writes.
std::vector<std::uint8_t> ForeignRecords()
{
    CArchive ar = CArchive::ForStoring();
    ar.WriteByte(static_cast<std::uint8_t>(EArchiveStep::String));
    ar.WriteByte(0xFF);
    ar.WriteWord(0xFFFE);
    // The unit count, then that many 16-bit units.
    ar.WriteByte(3);
    for (std::uint16_t unit : {0x0048, 0x00E9, 0x20AC})
        ar.WriteWord(unit);

    ar.WriteByte(static_cast<std::uint8_t>(EArchiveStep::String));
    // A leading count of 4, then exactly four bytes.
    const std::uint8_t cp1252[] = {4, 'c', 0xE9, 0x80, 0x9F};
    ar.WriteBytes(cp1252, sizeof cp1252);

    ar.WriteByte(static_cast<std::uint8_t>(EArchiveStep::Object));
    ar.WriteWord(0xFFFF);
    ar.WriteWord(1);
    const std::string className = "CFuzzNode";
    // The class name goes as a 16-bit length, 9 here, then its bytes without a terminator.
    ar.WriteWord(static_cast<std::uint16_t>(className.size()));
    ar.WriteBytes(reinterpret_cast<const std::uint8_t*>(className.data()), className.size());
    // Only name and value follow, the fields of the older schema; no child or children.
    ar.WriteString("old");
    ar.WriteInt(5);
    return ar.Bytes();
}

} // namespace

// Each pair names a seed file and gives its bytes.
CSeedFiles ArchiveSeeds()
{
    return {
        {"scalars", Scalars()},
        {"strings-and-counts", StringsAndCounts()},
        {"objects", Objects()},
        {"deep-chain", DeepChain()},
        {"foreign-records", ForeignRecords()},
    };
}

/*
 * Writes and reads a particle type's shape as two ints, either the library form (folder, shape) or
 * the project form (0, shape), resolved against the running app's shape folders or project shapes.
 * Reading checks both indices and fails the archive with the reference's start position when they
 * name nothing.
 */
#include "model/library/ShapeReference.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/project/GlintmoteApp.h"
#include "model/drawing/TextureGroup.h"
#include "platform/archive/Archive.h"

namespace {

constexpr int kNoShape = -1;

// A stored index as an element position, or -1 when it is outside a container of `size`.
template <class Container>
std::ptrdiff_t Position(const Container& container, int index)
{
    // Index 3 in a container of size 3 gives -1, as does any negative index.
    return index >= 0 && static_cast<std::size_t>(index) < container.size() ? index : -1;
}

[[noreturn]] void RefuseReference(std::uint64_t at, int first, int second)
{
    CArchive::Fail(CArchiveError::Kind::BadValue,
                   "the shape reference (" + std::to_string(first) + ", " + std::to_string(second) +
                       ") names no shape",
                   at);
}

} // namespace

void WriteLibraryShapeReference(CArchive& ar, const CMultiTexture* shape)
{
    int folderIndex = kNoShape;
    int shapeIndex = kNoShape;
    const auto& folders = GlintmoteApp().m_shapeFolders;
    // A null shape skips the scan and is written as (-1, -1), as is a pointer found in no folder.
    for (std::size_t f = 0; f < folders.size() && shape; ++f)
    {
        const auto& shapes = folders[f]->m_shapes;
        for (std::size_t s = 0; s < shapes.size(); ++s)
        {
            if (shapes[s].get() == shape)
            {
                folderIndex = static_cast<int>(f);
                shapeIndex = static_cast<int>(s);
            }
        }
    }
    ar.WriteInt(folderIndex);
    ar.WriteInt(shapeIndex);
}

CMultiTexture* ReadLibraryShapeReference(CArchive& ar)
{
    const std::uint64_t at = ar.Position();
    const int folderIndex = ar.ReadInt();
    const int shapeIndex = ar.ReadInt();
    // Only the exact pair (-1, -1) means no shape; (-1, 0) or (2, -1) is refused below.
    if (folderIndex == kNoShape && shapeIndex == kNoShape)
        return nullptr;
    const auto& folders = GlintmoteApp().m_shapeFolders;
    const std::ptrdiff_t folder = Position(folders, folderIndex);
    if (folder < 0)
        RefuseReference(at, folderIndex, shapeIndex);
    const auto& shapes = folders[folder]->m_shapes;
    const std::ptrdiff_t position = Position(shapes, shapeIndex);
    if (position < 0)
        RefuseReference(at, folderIndex, shapeIndex);
    return shapes[position].get();
}

void WriteProjectShapeReference(CArchive& ar, const CMultiTexture* shape)
{
    int shapeIndex = kNoShape;
    const auto& shapes = GlintmoteApp().m_projectShapes;
    for (std::size_t s = 0; s < shapes.size() && shape; ++s)
    {
        if (shapes[s].get() == shape)
        {
            shapeIndex = static_cast<int>(s);
            break;
        }
    }
    // The first int is 0 whatever the shape, so reading ignores it.
    ar.WriteInt(0);
    ar.WriteInt(shapeIndex);
}

CMultiTexture* ReadProjectShapeReference(CArchive& ar)
{
    const std::uint64_t at = ar.Position();
    // The first int is always 0 in this form and carries nothing.
    const int unused = ar.ReadInt();
    const int shapeIndex = ar.ReadInt();
    // Only the second int decides no shape; the first int appears only in the error text.
    if (shapeIndex == kNoShape)
        return nullptr;
    const auto& shapes = GlintmoteApp().m_projectShapes;
    const std::ptrdiff_t position = Position(shapes, shapeIndex);
    if (position < 0)
        RefuseReference(at, unused, shapeIndex);
    return shapes[position].get();
}

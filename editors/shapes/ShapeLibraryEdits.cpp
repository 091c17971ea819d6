/*
 * Edits the shape library held by CGlintmoteApp: memory figures, the particle types in the emitter
 * folders that draw with a shape or with any shape of a folder, deletion, and reordering after a
 * drop. Deletion first finds a replacement, through ShapeReplacement or FindFirstShape, and
 * repoints every user through CountUsers before the erase, so no particle type keeps a pointer to
 * a destroyed shape. Moves take the owning pointer out of one vector and insert it into another,
 * so the shape or folder object itself stays the same.
 */
#include "editors/shapes/ShapeLibraryEdits.h"

#include "editors/properties/TextureFigures.h"
#include "model/OwnedArrays.h"
#include "model/drawing/TextureGroup.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"

#include <algorithm>

namespace
{

// Walks every particle type of every emitter type in every emitter folder and counts those whose
// m_shape the predicate accepts. With a non-null reassignTo, each match is repointed as it is
// found, so the count is also the number repointed.
template <class Matches>
int CountUsers(const CEmitterFolders& emitterFolders, Matches matches, CMultiTexture* reassignTo)
{
    int count = 0;
    for (const auto& group : emitterFolders)
        for (const auto& type : group->m_emitterTypes)
            for (const auto& particleType : type->m_particleTypes)
                if (matches(particleType->m_shape))
                {
                    ++count;
                    if (reassignTo)
                        particleType->m_shape = reassignTo;
                }
    return count;
}

// True only when both indices name an existing element; a null from ElementAt is taken as an index
// the array does not hold.
bool HasShape(const CShapeFolders& folders, CShapePlace place)
{
    const CTextureGroup* folder = ElementAt(folders, place.folder);
    return folder && ElementAt(folder->m_shapes, place.shape);
}

} // namespace

// Example: two 64 x 64 frames at 32 bits per pixel give 8192 pixels, 8192 * 32 / 8 / 1024 = 32
// plus 8192 / 1024 = 8, so 40 KB, and 48 KB with colour. The pixel count is widened to 64 bits
// before multiplying.
std::int64_t ShapeMemoryKB(const CTexture& frame, int frameCount)
{
    const std::int64_t pixels = std::int64_t{frame.m_width} * frame.m_height * frameCount;
    std::int64_t kb = pixels * frame.m_bitsPerPixel / 8 / 1024 + pixels / 1024;
    if (frame.m_hasColor)
        kb += pixels / 1024;
    return kb;
}

std::int64_t LibraryShapesKB(const CShapeFolders& folders)
{
    std::int64_t kb = 0;
    for (const auto& folder : folders)
        kb += GetShapesTextureKB(folder->m_shapes);
    return kb;
}

bool LibraryHasSeveralShapes(const CShapeFolders& folders)
{
    std::size_t shapes = 0;
    for (const auto& folder : folders)
        shapes += folder->m_shapes.size();
    return shapes > 1;
}

int CountShapeUsers(const CEmitterFolders& emitterFolders, const CMultiTexture* shape, CMultiTexture* reassignTo)
{
    // A null shape matches nothing, so the result is 0 and nothing is repointed; without that
    // check it would match every particle type that has no shape.
    return CountUsers(emitterFolders, [shape](const CMultiTexture* used) { return shape && used == shape; },
                      reassignTo);
}

int CountFolderUsers(const CEmitterFolders& emitterFolders, const CTextureGroup& folder, CMultiTexture* reassignTo)
{
    return CountUsers(
        emitterFolders,
        [&folder](const CMultiTexture* used) {
            return used && std::any_of(folder.m_shapes.begin(), folder.m_shapes.end(),
                                       [used](const auto& shape) { return shape.get() == used; });
        },
        reassignTo);
}

// Example: in a folder holding A, B and C, index 2 gives B and index 0 gives C. A folder's only
// shape gets whatever app.FindFirstShape(folder) returns, and an index that names no shape gets
// null.
CMultiTexture* ShapeReplacement(const CGlintmoteApp& app, int folder, int index)
{
    const CTextureGroup* group = ElementAt(app.m_shapeFolders, folder);
    if (!group || !ElementAt(group->m_shapes, index))
        return nullptr;
    if (index >= 1)
        return group->m_shapes[static_cast<std::size_t>(index) - 1].get();
    if (group->m_shapes.size() > 1)
        return group->m_shapes.back().get();
    return app.FindFirstShape(folder);
}

bool CanDeleteShapeFolder(const CGlintmoteApp& app, int folder)
{
    const CTextureGroup* group = ElementAt(app.m_shapeFolders, folder);
    if (!group || app.m_shapeFolders.size() < 2)
        return false;
    // The folder may go when nothing uses its shapes, or when FindFirstShape gives the users
    // somewhere to go; the last folder never goes.
    return CountFolderUsers(app.m_emitterFolders, *group) == 0 || app.FindFirstShape(folder) != nullptr;
}

bool DeleteLibraryShape(CGlintmoteApp& app, int folder, int index)
{
    CTextureGroup* group = ElementAt(app.m_shapeFolders, folder);
    CMultiTexture* shape = group ? ElementAt(group->m_shapes, index) : nullptr;
    if (!shape)
        return false;
    CMultiTexture* replacement = ShapeReplacement(app, folder, index);
    // A shape that nothing uses can go even with no replacement.
    if (!replacement && CountShapeUsers(app.m_emitterFolders, shape) > 0)
        return false;
    // Users are repointed before the erase destroys the shape they point at.
    if (replacement)
        CountShapeUsers(app.m_emitterFolders, shape, replacement);
    group->m_shapes.erase(group->m_shapes.begin() + index);
    return true;
}

bool DeleteShapeFolder(CGlintmoteApp& app, int folder)
{
    if (!CanDeleteShapeFolder(app, folder))
        return false;
    CTextureGroup& group = *app.m_shapeFolders[static_cast<std::size_t>(folder)];
    // A null replacement here means CanDeleteShapeFolder found no users, so nothing needs
    // repointing.
    if (CMultiTexture* replacement = app.FindFirstShape(folder))
        CountFolderUsers(app.m_emitterFolders, group, replacement);
    app.m_shapeFolders.erase(app.m_shapeFolders.begin() + folder);
    return true;
}

std::optional<CShapePlace> MoveLibraryShape(CShapeFolders& folders, CShapePlace dragged, CShapePlace target)
{
    if (dragged == target || !HasShape(folders, dragged))
        return std::nullopt;
    const bool onFolder = target.shape < 0;
    if (onFolder ? !ElementAt(folders, target.folder) : !HasShape(folders, target))
        return std::nullopt;

    int destination = 0;
    // Shapes after the dragged one move up once it leaves. Same folder, 1 onto 3: destination 3,
    // just past the old shape 3. 3 onto 1: destination 2, since shape 1 does not move. Onto
    // another folder's shape: the target plus one. Onto a folder: 0.
    if (!onFolder)
        destination = target.shape + ((target.shape < dragged.shape || target.folder != dragged.folder) ? 1 : 0);
    auto& from = folders[static_cast<std::size_t>(dragged.folder)]->m_shapes;
    std::unique_ptr<CMultiTexture> shape = std::move(from[static_cast<std::size_t>(dragged.shape)]);
    from.erase(from.begin() + dragged.shape);
    auto& to = folders[static_cast<std::size_t>(target.folder)]->m_shapes;
    to.insert(to.begin() + destination, std::move(shape));
    return CShapePlace{target.folder, destination};
}

std::optional<int> MoveShapeFolder(CShapeFolders& folders, int dragged, int target)
{
    if (dragged == target || !ElementAt(folders, dragged) || !ElementAt(folders, target))
        return std::nullopt;
    // Example: folder 1 onto 3 gives 3, the slot after folder 3 once folder 1 is gone; folder 3
    // onto 1 gives 2.
    const int destination = target < dragged ? target + 1 : target;
    std::unique_ptr<CTextureGroup> folder = std::move(folders[static_cast<std::size_t>(dragged)]);
    folders.erase(folders.begin() + dragged);
    folders.insert(folders.begin() + destination, std::move(folder));
    return destination;
}

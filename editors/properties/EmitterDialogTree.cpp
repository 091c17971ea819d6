/*
 * Builds the dialog's tree records by reusing the project tree's item builders and shifting each
 * item's depth, so the same emitter and particle-type items appear at the levels this tree needs.
 * Library mode puts folder items with their emitter types on top, and stage mode puts the single
 * stage emitter there.
 */
#include "editors/properties/EmitterDialogTree.h"

#include "mainwnd/hierarchy/HierarchyCodes.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"

#include <algorithm>

namespace
{

// The project tree's builders put an emitter's children at HIER_DEPTH_PROPERTY; this tree puts
// them at `depth`.
void AppendAtDepth(CHierarchyItems& items, CHierarchyItems more, int depth)
{
    for (CHierarchyItem& item : more)
    {
        // For example, with depth 1, a builder item at HIER_DEPTH_PROPERTY lands at 1 and one at
        // HIER_DEPTH_PROPERTY + 1 lands at 2.
        item.depth += depth - HIER_DEPTH_PROPERTY;
        // `more` is taken by value, so its items can be moved rather than copied.
        items.push_back(std::move(item));
    }
}

} // namespace

CHierarchyItems EmitterDialogShapeItems(const CEmitter& emitter, int depth)
{
    CHierarchyItems items;
    AppendAtDepth(items, EmitterShapeItems(emitter), depth);
    return items;
}

CHierarchyItems ParticleTypeDialogItems(const CEmParticleType& particleType, int index, int depth)
{
    CHierarchyItems items;
    AppendAtDepth(items, ParticleTypeItems(particleType, index), depth);
    return items;
}

CHierarchyItems EmitterDialogChildItems(const CEmitterType& type, const CEmitter& shapeSource, int depth)
{
    CHierarchyItems items;
    AppendAtDepth(items, EmitterPropertyItems(shapeSource), depth);
    // The loop walks the array backwards, so the last particle type comes first in the tree; the
    // delete and move commands depend on this order.
    for (int i = static_cast<int>(type.m_particleTypes.size()) - 1; i >= 0; --i)
        AppendAtDepth(items, ParticleTypeItems(*type.m_particleTypes[i], i), depth);
    return items;
}

CHierarchyItems EmitterTypeDialogItems(const CEmitterType& type, const CEmitter& shapeSource, int index, int depth)
{
    CHierarchyItems items{{depth, type.m_name, HIER_IMAGE_EMITTER, index}};
    // The children go one level below the emitter item.
    const CHierarchyItems children = EmitterDialogChildItems(type, shapeSource, depth + 1);
    items.insert(items.end(), children.begin(), children.end());
    return items;
}

CHierarchyItems StageEmitterDialogItems(const CEmitter& emitter)
{
    CHierarchyItems items{{0, emitter.m_name, HIER_IMAGE_EMITTER, 0}};
    // A stage emitter without an emitter type gets only its own property items and no particle
    // types.
    if (emitter.m_emitterType)
    {
        const CHierarchyItems children = EmitterDialogChildItems(*emitter.m_emitterType, emitter, 1);
        items.insert(items.end(), children.begin(), children.end());
    }
    else
    {
        AppendAtDepth(items, EmitterPropertyItems(emitter), 1);
    }
    return items;
}

CHierarchyItems LibraryDialogItems(const std::vector<std::unique_ptr<CEmitterGroup>>& folders)
{
    CHierarchyItems items;
    for (std::size_t f = 0; f < folders.size(); ++f)
    {
        const CEmitterGroup& folder = *folders[f];
        // The folder's data is its index in the folders array.
        items.push_back({0, folder.m_name, HIER_IMAGE_FOLDER, static_cast<int>(f)});
        // The folder's two arrays are kept the same length; a shorter one ends the list.
        const std::size_t count = std::min(folder.m_emitterTypes.size(), folder.m_emitters.size());
        for (std::size_t e = 0; e < count; ++e)
        {
            const CHierarchyItems emitterItems =
                EmitterTypeDialogItems(*folder.m_emitterTypes[e], *folder.m_emitters[e], static_cast<int>(e), 1);
            items.insert(items.end(), emitterItems.begin(), emitterItems.end());
        }
    }
    return items;
}

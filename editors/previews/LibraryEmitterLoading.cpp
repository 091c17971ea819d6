/*
 * Copies one library emitter into a preview's emitter. Both indices are checked before anything
 * changes, so a failed call leaves the target untouched.
 */
#include "editors/previews/LibraryEmitterLoading.h"

#include "model/emitters/Emitter.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"

bool LoadLibraryEmitterInto(CGlintmoteApp& app, CEmitter& target, int folder, int emitter)
{
    if (folder < 0 || static_cast<std::size_t>(folder) >= app.m_emitterFolders.size())
        return false;
    CEmitterGroup& group = *app.m_emitterFolders[static_cast<std::size_t>(folder)];
    // The emitter index must fit both the folder's types and its emitters, since both are read at
    // that same index.
    if (emitter < 0 || static_cast<std::size_t>(emitter) >= group.m_emitterTypes.size() ||
        static_cast<std::size_t>(emitter) >= group.m_emitters.size())
        return false;
    CEmitterType& type = *group.m_emitterTypes[static_cast<std::size_t>(emitter)];
    const CEmitter& source = *group.m_emitters[static_cast<std::size_t>(emitter)];
    target.ResetParticles();
    // Enabling writes to the library type's own particle types, not to a copy.
    for (auto& particleType : type.m_particleTypes)
        particleType->m_enabled = 1;
    target.m_emitterType = &type;
    target.CopySettings(source);
    target.CopyTracks(source, TRACKMASK_ALL);
    target.ResetShapeGeometry(1.0f);
    target.RebuildSingleParticleStates();
    target.RebuildAccumulators();
    target.UpdatePreloadFrame(0);
    return true;
}

/*
 * Carries out the dialog's structural edits on the model: library folders and emitters, particle
 * types and their order, and copying a stage emitter into the library. Each library folder keeps
 * two parallel vectors, m_emitterTypes and m_emitters, which grow and shrink together at the same
 * index; AppendToFolder points each new emitter at its type. Indices that name nothing are
 * rejected through InRange or EmitterCount, and the edit then does nothing or returns -1. Particle
 * types share shapes by pointer: a stage-mode delete may release a project shape no other particle
 * type shows, and Add to Library matches or copies every shape into the library's shape folders.
 */
#include "editors/properties/EmitterStructureEdits.h"

#include <algorithm>
#include <utility>

#include "model/drawing/MultiTexture.h"
#include "model/drawing/TextureGroup.h"
#include "model/emitters/Emitter.h"
#include "model/keys/AlphaPoint.h"
#include "model/keys/ColorPoint.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"

namespace
{

// Negative indices fail before the cast, which would otherwise turn -1 into a huge size.
template <typename T>
bool InRange(const std::vector<T>& items, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < items.size();
}

// Null when folder names no folder.
CEmitterGroup* LibraryFolder(CGlintmoteApp& app, int folder)
{
    return InRange(app.m_emitterFolders, folder) ? app.m_emitterFolders[static_cast<std::size_t>(folder)].get()
                                                 : nullptr;
}

// The number of library emitters of the folder: its two arrays are kept the same length.
int EmitterCount(const CEmitterGroup& folder)
{
    // The smaller length is taken, so any index below it is valid in both arrays even if their
    // lengths differ.
    return static_cast<int>(std::min(folder.m_emitterTypes.size(), folder.m_emitters.size()));
}

// The emitter is pointed at its type before ownership moves; get() stays valid because moving a
// unique_ptr leaves the object in place. Both vectors grow together, so the returned index, their
// new last index, names the pair in each.
int AppendToFolder(CEmitterGroup& folder, std::unique_ptr<CEmitterType> type, std::unique_ptr<CEmitter> emitter)
{
    emitter->m_emitterType = type.get();
    folder.m_emitterTypes.push_back(std::move(type));
    folder.m_emitters.push_back(std::move(emitter));
    return static_cast<int>(folder.m_emitterTypes.size()) - 1;
}

// True when a particle type of type other than except shows shape, compared by pointer.
bool UsesShape(const CEmitterType& type, const CMultiTexture* shape, const CEmParticleType* except)
{
    return std::any_of(type.m_particleTypes.begin(), type.m_particleTypes.end(), [&](const auto& particleType) {
        return particleType.get() != except && particleType->m_shape == shape;
    });
}

// Removes the project shape unless a particle type other than `leaving` still shows it; true when
// it was removed.
bool ReleaseProjectShape(CGlintmoteApp& app, const CEmitterType& type, const CEmParticleType& leaving)
{
    // Only shapes held in m_projectShapes can be removed; a null shape or one not found there
    // gives false.
    const CMultiTexture* shape = leaving.m_shape;
    if (!shape)
        return false;
    const auto owned = std::find_if(app.m_projectShapes.begin(), app.m_projectShapes.end(),
                                    [shape](const auto& projectShape) { return projectShape.get() == shape; });
    if (owned == app.m_projectShapes.end())
        return false;
    // The shape is kept while another particle type of the same emitter type, or of any project
    // emitter type, still shows it.
    if (UsesShape(type, shape, &leaving))
        return false;
    if (std::any_of(app.m_projectEmitterTypes.begin(), app.m_projectEmitterTypes.end(),
                    [&](const auto& other) { return UsesShape(*other, shape, &leaving); }))
        return false;
    app.m_projectShapes.erase(owned);
    return true;
}

// The library's copy of the shape: an identical library shape, else a copy appended to the
// selected shape folder (the first when none is selected or the selection names none). True in
// `added` when a copy was made.
CMultiTexture* LibraryShapeFor(CGlintmoteApp& app, const CMultiTexture& shape, bool& added)
{
    int folder = -1;
    int index = -1;
    // FindLibraryShape gives the folder and index of an identical shape; that shape is reused and
    // added is left as it was.
    if (app.FindLibraryShape(&shape, folder, index))
        return app.m_shapeFolders[static_cast<std::size_t>(folder)]->m_shapes[static_cast<std::size_t>(index)].get();
    // A library without shape folders gets one, so that the library owns what its emitters show.
    if (app.m_shapeFolders.empty())
        app.m_shapeFolders.push_back(std::make_unique<CTextureGroup>());
    // An out-of-range selection, such as -1, falls back to folder 0, which exists after the step
    // above.
    const int target = InRange(app.m_shapeFolders, app.m_selectedShapeFolder) ? app.m_selectedShapeFolder : 0;
    auto& shapes = app.m_shapeFolders[static_cast<std::size_t>(target)]->m_shapes;
    shapes.push_back(std::make_unique<CMultiTexture>(shape));
    added = true;
    return shapes.back().get();
}

} // namespace

int AppendLibraryFolder(CGlintmoteApp& app)
{
    auto folder = std::make_unique<CEmitterGroup>();
    folder->m_name = "New Folder";
    app.m_emitterFolders.push_back(std::move(folder));
    return static_cast<int>(app.m_emitterFolders.size()) - 1;
}

void DeleteLibraryFolder(CGlintmoteApp& app, int folder)
{
    if (InRange(app.m_emitterFolders, folder))
        app.m_emitterFolders.erase(app.m_emitterFolders.begin() + folder);
}

int AppendLibraryEmitter(CGlintmoteApp& app, int folder, int source, const std::string& name)
{
    CEmitterGroup* group = LibraryFolder(app, folder);
    // source runs from -1 to the folder's emitter count minus one, so in a folder of three
    // emitters, 3 or -2 gives -1.
    if (!group || source < -1 || source >= EmitterCount(*group))
        return -1;
    std::unique_ptr<CEmitterType> type;
    auto emitter = std::make_unique<CEmitter>();
    if (source == -1)
    {
        type = std::make_unique<CEmitterType>();
        type->m_particleTypes.push_back(NewParticleType(app));
    }
    else
    {
        const auto index = static_cast<std::size_t>(source);
        type = std::make_unique<CEmitterType>(*group->m_emitterTypes[index], 0);
        emitter->CopySettings(*group->m_emitters[index]);
        emitter->CopyTracks(*group->m_emitters[index], TRACKMASK_ALL);
    }
    type->m_name = name;
    // The id is the counter's value before the increment.
    type->m_id = static_cast<int>(app.m_libraryCounter++);
    return AppendToFolder(*group, std::move(type), std::move(emitter));
}

void DeleteLibraryEmitter(CGlintmoteApp& app, int folder, int emitter)
{
    CEmitterGroup* group = LibraryFolder(app, folder);
    if (!group || emitter < 0 || emitter >= EmitterCount(*group))
        return;
    // Both arrays lose the same index, which keeps each library emitter paired with its type.
    group->m_emitterTypes.erase(group->m_emitterTypes.begin() + emitter);
    group->m_emitters.erase(group->m_emitters.begin() + emitter);
}

std::unique_ptr<CEmParticleType> NewParticleType(const CGlintmoteApp& app)
{
    auto particleType = std::make_unique<CEmParticleType>();
    particleType->m_colorPoints.push_back(std::make_unique<CColorPoint>(255, 255, 255));
    particleType->m_alphaPoints.push_back(std::make_unique<CAlphaPoint>(255));
    particleType->m_shape = app.FindFirstShape(-1);
    return particleType;
}

int AppendParticleType(CGlintmoteApp& app, CEmitterType& type, int source, bool stageMode)
{
    std::unique_ptr<CEmParticleType> particleType;
    if (source == -1)
    {
        particleType = NewParticleType(app);
        // Only a brand-new particle type in stage mode adds its shape to the project; a copy
        // shares the source's shape pointer and adds nothing.
        if (stageMode)
            app.AddShapeToProject(*particleType);
    }
    else if (InRange(type.m_particleTypes, source))
    {
        const CEmParticleType& original = *type.m_particleTypes[static_cast<std::size_t>(source)];
        particleType = std::make_unique<CEmParticleType>(original, 0);
        particleType->m_name = "Copy of " + original.m_name;
    }
    else
    {
        return -1;
    }
    type.m_particleTypes.push_back(std::move(particleType));
    return static_cast<int>(type.m_particleTypes.size()) - 1;
}

bool DeleteParticleType(CGlintmoteApp& app, CEmitterType& type, int index, bool stageMode)
{
    if (!InRange(type.m_particleTypes, index))
        return false;
    const auto position = type.m_particleTypes.begin() + index;
    // The release check runs before the erase, while the leaving particle type still exists and
    // can be excluded from the search.
    const bool shapesChanged = stageMode && ReleaseProjectShape(app, type, **position);
    type.m_particleTypes.erase(position);
    return shapesChanged;
}

void SwapParticleTypes(CEmitterType& type, int a, int b)
{
    // Out-of-range indices leave the order unchanged; only the owning pointers trade places.
    if (InRange(type.m_particleTypes, a) && InRange(type.m_particleTypes, b))
        std::swap(type.m_particleTypes[static_cast<std::size_t>(a)], type.m_particleTypes[static_cast<std::size_t>(b)]);
}

void RestartBirthState(CEmitter& emitter)
{
    emitter.ResetParticles();
    emitter.RebuildSingleParticleStates();
    emitter.RebuildAccumulators();
}

void ShowSelectedOnly(CEmitter& emitter, int selected)
{
    emitter.ResetParticles();
    if (emitter.m_emitterType)
    {
        auto& particleTypes = emitter.m_emitterType->m_particleTypes;
        // With three particle types and selected 1, m_enabled becomes 0, 1, 0; selected -1 or 3
        // enables all three.
        const bool one = InRange(particleTypes, selected);
        for (std::size_t i = 0; i < particleTypes.size(); ++i)
            particleTypes[i]->m_enabled = (!one || static_cast<int>(i) == selected) ? 1 : 0;
    }
    // Rebuilt after m_enabled changes, so the birth state follows the new set of enabled types.
    emitter.RebuildSingleParticleStates();
    emitter.RebuildAccumulators();
}

CAddToLibraryResult AddEmitterToLibrary(CGlintmoteApp& app, const CEmitter& stageEmitter, const std::string& name)
{
    CAddToLibraryResult result;
    CEmitterGroup* group = LibraryFolder(app, app.m_selectedLibraryFolder);
    if (!group || !stageEmitter.m_emitterType)
        return result;

    auto type = std::make_unique<CEmitterType>(*stageEmitter.m_emitterType, 0);
    type->m_name = name.empty() ? "unnamed" : name;
    // Each shape pointer of the copy is replaced by the library's copy of that shape.
    // result.shapesAdded only ever turns true, so one copied shape is enough to report it.
    for (auto& particleType : type->m_particleTypes)
        if (particleType->m_shape)
            particleType->m_shape = LibraryShapeFor(app, *particleType->m_shape, result.shapesAdded);

    auto emitter = std::make_unique<CEmitter>();
    emitter->CopySettings(stageEmitter);
    emitter->CopyTracks(stageEmitter, TRACKMASK_ALL);
    // The shift moves the particle types' keys too: those of the copy, never the stage's.
    emitter->m_emitterType = type.get();
    emitter->ResetShapeGeometry(1.0f);
    emitter->ShiftKeysToFirstActiveFrame();

    // The folder index is the selection used above; AppendToFolder gives the new emitter's index
    // in that folder.
    result.folder = app.m_selectedLibraryFolder;
    result.emitter = AppendToFolder(*group, std::move(type), std::move(emitter));
    return result;
}

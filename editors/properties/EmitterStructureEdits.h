#pragma once

// The structural edits of the Emitter Properties dialog on the model alone: library folders and
// emitters, particle types and their order, and copying a stage emitter into the library. The
// dialog keeps its tree in step with them.

#include <memory>
#include <string>
#include <vector>

class CEmParticleType;
class CEmitter;
class CEmitterType;
class CGlintmoteApp;

// Appends a folder named "New Folder"; returns its index.
int AppendLibraryFolder(CGlintmoteApp& app);
// Deletes the folder with its emitters; an index that names none does nothing.
void DeleteLibraryFolder(CGlintmoteApp& app, int folder);

// Appends an emitter type and its library emitter to the folder, named `name`, with m_id from
// the library counter (which grows by one). With `source` -1 the type is new, with one particle
// type (NewParticleType) and a new emitter; otherwise it copies emitter `source` of the folder
// (shapes shared) and its settings and all tracks. Returns the new index, -1 when `folder` or
// `source` names nothing.
int AppendLibraryEmitter(CGlintmoteApp& app, int folder, int source, const std::string& name);
// Deletes the emitter type and its library emitter; an index that names none does nothing.
void DeleteLibraryEmitter(CGlintmoteApp& app, int folder, int emitter);

// A new particle type: one white colour point, one opaque alpha point and the library's first
// shape.
std::unique_ptr<CEmParticleType> NewParticleType(const CGlintmoteApp& app);
// Appends a new particle type (source -1) or a copy of particle type `source` sharing its shape,
// named "Copy of " + its name. In stage mode a new type's shape becomes a project shape (which
// rebuilds the project textures once OpenGL is ready: a context must be current). Returns the
// new index, -1 when `source` names nothing.
int AppendParticleType(CGlintmoteApp& app, CEmitterType& type, int source, bool stageMode);
// Deletes particle type `index` (an index that names none does nothing). In stage mode its shape
// leaves the project shapes unless another particle type of a project emitter type uses it;
// returns true when the project shapes changed (the caller rebuilds the project textures with a
// context current).
bool DeleteParticleType(CGlintmoteApp& app, CEmitterType& type, int index, bool stageMode);
// Swaps particle types a and b of the type.
void SwapParticleTypes(CEmitterType& type, int a, int b);
// After the particle types of an emitter's type were deleted or reordered: no particles, fresh
// single-particle states and birth accumulators.
void RestartBirthState(CEmitter& emitter);

// Only particle type `selected` gives birth (every type when it names none); the particles are
// killed and the birth state rebuilt.
void ShowSelectedOnly(CEmitter& emitter, int selected);

// Add to Library: a copy of the stage emitter's type (shapes shared, then matched to or copied
// into the library's shapes) and a library emitter with its settings and tracks, keys shifted to
// the first Active frame, appended to the selected library folder under `name` ("unnamed" when
// empty). A library without shape folders gets one for the copied shapes. Nothing happens (folder
// and emitter -1) when the selected library folder names none or the emitter has no type.
struct CAddToLibraryResult
{
    int folder = -1;
    int emitter = -1;
    // A shape was copied into the library: the shape tree and the textures are rebuilt.
    bool shapesAdded = false;
};
CAddToLibraryResult AddEmitterToLibrary(CGlintmoteApp& app, const CEmitter& stageEmitter, const std::string& name);

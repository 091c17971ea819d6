#pragma once

// Each stage emitter owns its project emitter type: deleting the emitter deletes the type, and
// the project file names the type by its index among the project types.

#include <memory>
#include <vector>

class CEmitterType;
class CLayer;

// After a project was read: a file may name one type from several stage emitters; each after
// the first gets a copy of its own, appended to the project types, whose id is its index
// there. The emitters' type indexes must name project types.
void GiveEachStageEmitterItsOwnType(const std::vector<std::unique_ptr<CLayer>>& layers,
                                    std::vector<std::unique_ptr<CEmitterType>>& projectTypes);

// Before a project is written: raises CArchiveError (WriteFailed) naming the first stage emitter
// whose type is not a project type, which would be saved with the index of another type or of
// none.
void CheckStageEmitterTypes(const std::vector<std::unique_ptr<CLayer>>& layers,
                            const std::vector<std::unique_ptr<CEmitterType>>& projectTypes);

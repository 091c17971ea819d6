#pragma once

// The stage emitter and the emitter library: storing the selected stage emitter as a new
// library emitter, and rebuilding it from the library's selected emitter.

#include <cstdint>

class CEmitter;
class CEmitterType;
class CGlintmoteApp;
struct CLibraryExchangeContext;

// The library's selected emitter type and the library emitter beside it; null when the
// selection names none.
CEmitterType* SelectedLibraryEmitterType(const CGlintmoteApp& app);
CEmitter* SelectedLibraryEmitter(const CGlintmoteApp& app);

// Add to Library: the current layer's selected emitter, under the name the Emitter Name dialog
// gives, joins the library's selected folder. Nothing happens without a stage emitter or a
// selected folder.
void AddStageEmitterToLibrary(CLibraryExchangeContext& context);

// Replace: the current layer's selected emitter is rebuilt from the library's selected emitter,
// keeping the properties the options dialog chooses (bits of CEmitter::CopyTracks, and
// TRACKMASK_TINT_COLOR for the tint), its settings, name, shape and path. One undo group before
// and one after. Nothing happens without a stage emitter or a library emitter.
void ReplaceStageEmitter(CLibraryExchangeContext& context);

#pragma once

// The model half of the main frame's delete operations: the stage's selected object of the
// current layer goes and the selections move on. The main frame adds the project tree, the stage
// modes and the graph; undo reaches these through its views (CUndoViews).

class CGlintmoteApp;
struct CStageContent;

// Releases the emitter's project emitter type (and the project shapes only it used). With
// `updateTree` the selection moves to emitter 1, else to deflector 0 or blocker 0; without it the
// emitter selection stays, for an object about to be put back at the same index.
void DeleteSelectedEmitter(CGlintmoteApp& app, CStageContent& stage, int updateTree);
void DeleteSelectedDeflector(CStageContent& stage, int updateTree);
void DeleteSelectedBlocker(CStageContent& stage, int updateTree);

#pragma once

// The shape library's edits behind the shape page: memory figures, the library particle types
// that use a shape or a folder, deleting shapes and folders without leaving a particle type
// pointing at a deleted shape, and moving shapes and folders by a drop in the shape tree.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CEmitterGroup;
class CGlintmoteApp;
class CMultiTexture;
class CTexture;
class CTextureGroup;

using CShapeFolders = std::vector<std::unique_ptr<CTextureGroup>>;
using CEmitterFolders = std::vector<std::unique_ptr<CEmitterGroup>>;

// KB of `frameCount` frames the size of `frame`: (w h b f) / 8 / 1024 + (w h f) / 1024, plus
// (w h f) / 1024 more with colour; each division truncates.
std::int64_t ShapeMemoryKB(const CTexture& frame, int frameCount);
// Over every shape of every folder, rounded as the dialog's project figure.
std::int64_t LibraryShapesKB(const CShapeFolders& folders);
// Whether the library holds more than one shape in all.
bool LibraryHasSeveralShapes(const CShapeFolders& folders);

// The library particle types drawn with `shape` (or with any shape of `folder`); with a
// non-null `reassignTo` each of them is pointed at it.
int CountShapeUsers(const CEmitterFolders& emitterFolders, const CMultiTexture* shape,
                    CMultiTexture* reassignTo = nullptr);
int CountFolderUsers(const CEmitterFolders& emitterFolders, const CTextureGroup& folder,
                     CMultiTexture* reassignTo = nullptr);

// The shape the users of shape `index` of folder `folder` get when it goes: the previous shape
// of its folder, for shape 0 the folder's last, for a folder's only shape the first shape of
// another folder. Never the shape itself; null when the library has no other shape.
CMultiTexture* ShapeReplacement(const CGlintmoteApp& app, int folder, int index);
// Folder `folder` may go when another folder remains and its users have a shape to go to.
bool CanDeleteShapeFolder(const CGlintmoteApp& app, int folder);

// Points the users at the replacement and deletes the shape; false (nothing changed) when the
// shape does not exist or has users and no replacement.
bool DeleteLibraryShape(CGlintmoteApp& app, int folder, int index);
// The same for a folder with all its shapes, under CanDeleteShapeFolder.
bool DeleteShapeFolder(CGlintmoteApp& app, int folder);

// A place in the shape tree: a folder (shape -1) or a shape of a folder.
struct CShapePlace
{
    int folder = -1;
    int shape = -1;
    bool operator==(const CShapePlace&) const = default;
};

// A shape dropped on a shape lands right after it; dropped on a folder, first in that folder.
// Returns where it landed; nothing (no change) for a drop on itself or on a place that does
// not exist.
std::optional<CShapePlace> MoveLibraryShape(CShapeFolders& folders, CShapePlace dragged, CShapePlace target);
// A folder dropped on another folder lands right after it. Returns its new index.
std::optional<int> MoveShapeFolder(CShapeFolders& folders, int dragged, int target);

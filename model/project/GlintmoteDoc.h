#pragma once

// The project document: the project notes and the project file (.spf). The project's content
// lives elsewhere: the layers and stage values in the stage's CStageContent, the project shapes,
// emitter types and settings in the application object. The document archives all of it and
// clears it to a new project.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/ui/DocumentController.h"

class CGlintmoteApp;
struct CStageContent;

// What the windows showing the project do when the document replaces it. Every hook is
// optional.
class CProjectViews
{
public:
    virtual ~CProjectViews() = default;
    // A new, empty project is in place: the layers pane refreshes, the frame counter shows
    // frame 0 and the stage places its stage rectangle.
    virtual void ProjectCleared() {}
    // The first clearing of a project: the library pane fills its tree.
    virtual void FillLibraryTree() {}
    // A project was read: the stage places its stage rectangle and redraws fully, the layers
    // pane refreshes and the project tree selects the current layer's selected object.
    virtual void ProjectLoaded() {}
    // Around the build of the project textures: an OpenGL context of the program is made
    // current and released again.
    virtual void MakeStageContextCurrent() {}
    virtual void ReleaseStageContext() {}
};

// Raised by reading when the data does not start with a project file's magic.
class CNotAProjectFileError : public CArchiveError
{
public:
    CNotAProjectFileError();
};

class CGlintmoteDoc : public CControlledDocument
{
public:
    static constexpr const char* kMagic = "Sparvane Project 10";
    static constexpr const char* kMagicVersion9 = "Sparvane Project 09";
    static constexpr int kMinStageSide = 2;
    static constexpr int kMaxStageSide = 8192;

    explicit CGlintmoteDoc(CGlintmoteApp& app);

    // The stage that owns the layers and the stage values (null: no stage yet, and clearing
    // leaves the project arrays and the layers alone), and the hooks of the windows.
    void AttachStage(CStageContent* stage, CProjectViews* views);

    // Storing writes the project file, always as version 10; a stage emitter whose type is not
    // a project type raises CArchiveError (WriteFailed) before anything is written. Loading
    // reads a version 9 or 10 project into fresh arrays and swaps it in only when the whole
    // file was read and every value is valid; otherwise it raises CArchiveError
    // (CNotAProjectFileError for a wrong magic) and the open project, the application's
    // project arrays and settings are exactly as they were. The output frames, frame rate,
    // stage size and motion-blur frames beyond what the editors allow are taken at the nearest
    // limit; the other settings are kept as stored. Stage emitters that share a type in the
    // file each get their own, with its own id. Both need an attached stage.
    void Serialize(CArchive& ar);

    // A new project: one layer "Layer 0", the defaults of the settings and, unless m_keepUndo
    // is set, no undo history.
    void DeleteContents() override;

    // The document in its file layout, and loading it back from an archive or from a file's
    // bytes; a wrong magic is reported with "Not a valid Sparvane Project file!" and refused.
    // Loading from an archive leaves telling the windows to ShowLoaded; loading from bytes
    // tells them itself.
    std::vector<std::uint8_t> SaveToBytes() override;
    LoadResult LoadFromArchive(CArchive& ar) override;
    void ShowLoaded() override;
    LoadResult LoadFromBytes(const std::vector<std::uint8_t>& bytes);
    // A project file starts with its magic; a file that does not is refused with the same text.
    bool AcceptsFileHeader(const std::vector<std::uint8_t>& header) const override;
    void RefuseFile() override;

    // Cancel snapshots of the Properties command: the whole project in memory, and putting it
    // back (CArchiveError, with nothing changed, if that fails).
    std::vector<std::uint8_t> SaveProjectSnapshot() { return SaveToBytes(); }
    void RestoreProjectSnapshot(const std::vector<std::uint8_t>& snapshot);

    std::string m_notes = " ";
    // While set, clearing and loading leave the undo history alone, and loading gives each layer
    // the emitter slots of the layer at its place in the project it replaces (the mouse emitter
    // or none), so the indexes that the history recorded stay right. So a reload that keeps
    // the history replaces the project without clearing it first.
    int m_keepUndo = 0;

private:
    void Store(CArchive& ar);
    void Load(CArchive& ar);
    // The clearing of the editing state that a new or a loaded project shares.
    void ResetEditingState();
    // Re-links and evaluates every layer's objects at frame 0.
    void PrepareLayers();
    void RebuildProjectTextures();
    CStageContent& Stage() const;

    CGlintmoteApp& m_app;
    CStageContent* m_stage = nullptr;
    CProjectViews m_noViews;
    CProjectViews* m_views = &m_noViews;
};

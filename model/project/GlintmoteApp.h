#pragma once

// The application object: the settings, the shared editing state that the views, the stage and
// the editors read and write, start-up and shutdown. Exactly one exists while the program runs;
// GlintmoteApp() reaches it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCursor>

#include "model/project/AppSettings.h"
#include "model/keys/ColorPoint.h"
#include "model/keys/GraphTarget.h"
#include "model/drawing/ShapeTextures.h"
#include "model/project/UndoHistory.h"
#include "platform/ui/LabeledCursor.h"
#include "platform/random/Random.h"
#include "platform/ui/StageCursors.h"

class CArchive;
class CEmParticleType;
class CEmitterGroup;
class CEmitterType;
class CInstanceServer;
class CMultiTexture;
class CSettingsStore;
class CSimulationWatcher;
class CSingleInstanceLock;
class CTextureGroup;
class CUserInterface;

// What start-up needs from its surroundings; tests fill it with their own folders and hooks.
struct CStartupContext
{
    std::string executablePath;
    // The command-line arguments after the program's own path.
    std::vector<std::string> arguments;
    // Folder of the single-instance lock (the user's runtime folder when empty).
    std::string lockFolder;
    // The user's data folder: the program folder, which holds the user's library and its
    // backups.
    std::string dataFolder;
    // Whether image files can be read and written (not asked when empty); start-up ends after
    // its message when not.
    std::function<bool()> checkImageSupport;
    CSettingsStore* settings = nullptr;
    // Creates and shows the main window with a new, empty project; false ends the program.
    std::function<bool()> createMainWindow;
    // How long a later start waits for the running instance to take its file.
    int handOverTimeoutMs = 5000;
    // How often a later start asks again while the running instance is closing.
    int closingRetryMs = 200;
};

// What a save of the library wrote and what it could not.
struct CLibrarySaveReport
{
    // The backup written before the library file; empty when none was.
    std::string backupPath;
    // Why the backup could not be written; empty when it was, or when none was tried.
    std::string backupFailure;
    // Why the library file was not written (empty when the library could not be stored at all).
    std::string failure;
};

class CGlintmoteApp : public CAppSettings
{
public:
    CGlintmoteApp();
    ~CGlintmoteApp();
    CGlintmoteApp(const CGlintmoteApp&) = delete;
    CGlintmoteApp& operator=(const CGlintmoteApp&) = delete;

    // Start-up: true to run, false to end the program, after its message when it cannot run.
    // A later start while an instance runs hands its start-up file to that one, which opens
    // it and comes to the front; it says so when that instance does not answer. While that
    // instance is closing, a later start waits for it to end and then starts in its place.
    // From here on the process ignores SIGXFSZ.
    bool InitInstance(const CStartupContext& context);
    // The program's exit status once InitInstance returned false: 1 when a later start gave up
    // on a running instance that did not answer, else 0.
    int ExitCode() const { return m_exitCode; }
    void ExitInstance();
    // Where later starts hand over their files: null in a later start, or when the socket
    // could not be made. It keeps what comes before the main window takes it.
    CInstanceServer* InstanceServer() const { return m_instanceServer.get(); }
    // Takes no more requests; called when the main window has closed.
    void StopInstanceServer();
    // Writes the settings table and the stage sizes; called when the main window closes.
    void SaveSettings();

    // The start-up file from the command-line arguments: the first argument, "-" when none.
    static std::string StartupFileFromArguments(const std::vector<std::string>& arguments);
    // Sets m_previewColor from m_previewColorSel.
    void ApplyPreviewColorSelection();
    // The ten stage cursors and the labelled-cursor builder (needs a window system).
    void LoadCursors();

    // The emitter library: its file, its backups and the shapes it shares with the project.

    // The library file: the library folder and name + ".sel", or the file of that name in any
    // case of letters when there is no such file as written.
    std::string LibraryFilePath() const;
    // Reads the library file. On success the library read replaces the one held; on any
    // failure (reported by message) the library held stays as it was.
    bool LoadEmitterLibrary();
    // Writes a numbered backup, then the library file (through a temporary file, so a failed
    // save leaves the old file whole). False, after its message, when the library could not be
    // stored or its file not written; the caller then keeps the library marked modified. It
    // never throws.
    bool SaveEmitterLibrary();
    // SaveEmitterLibrary without its messages: `report` tells what was written and what could
    // not be, for the caller to tell the user.
    bool SaveEmitterLibrary(CLibrarySaveReport& report);
    void ClearEmitterLibrary();
    // The library whole, in the library file's layout; `ar` loading replaces the library only
    // when the whole archive was read (CArchiveError otherwise, with nothing changed).
    void SerializeLibrary(CArchive& ar);

    // The first shape of the first shape folder that holds one, passing over folder
    // `skipFolder` (-1 for none); null when there is none.
    CMultiTexture* FindFirstShape(int skipFolder) const;
    // The first project shape with the same frames as `shape` (names aside); null when none.
    CMultiTexture* FindProjectShape(const CMultiTexture* shape) const;
    // The position of the first library shape with the same frames as `shape`.
    bool FindLibraryShape(const CMultiTexture* shape, int& folder, int& index) const;
    // Points the particle type at the project's copy of its shape, adding a copy when the
    // project has none. A type without a shape is left alone.
    void AddShapeToProject(CEmParticleType& particleType);
    void AddEmitterTypeShapesToProject(CEmitterType& emitterType);
    // Removes a project emitter type and the project shapes that no other project emitter type
    // uses.
    void ReleaseProjectEmitterType(CEmitterType* emitterType);
    // The index of the shape's first frame in the library (project false) or project texture
    // lists; 0 when the shape is not there.
    int GetShapeTextureBase(const CMultiTexture* shape, bool project) const;

    // The shapes' OpenGL textures; each needs an OpenGL context current.
    void BuildLibraryTextures() { m_shapeTextures.BuildLibraryTextures(m_shapeFolders); }
    void BuildProjectTextures() { m_shapeTextures.BuildProjectTextures(m_projectShapes); }
    void FreeLibraryTextures() { m_shapeTextures.FreeLibraryTextures(); }
    void FreeProjectTextures() { m_shapeTextures.FreeProjectTextures(); }

    // Library and project content.
    std::vector<std::unique_ptr<CEmitterGroup>> m_emitterFolders;
    std::vector<std::unique_ptr<CTextureGroup>> m_shapeFolders;
    std::vector<std::unique_ptr<CEmitterType>> m_projectEmitterTypes;
    std::vector<std::unique_ptr<CMultiTexture>> m_projectShapes;
    std::uint32_t m_libraryCounter = 0;
    CShapeTextureLists m_shapeTextures;
    std::string m_programFolder;

    // Shared editing state.
    int m_currentFrame = 0;
    int m_playing = 0;
    int m_frameRate = 30;
    int m_outputStartFrame = 0;
    int m_outputEndFrame = 119;
    float m_alphaShrink = 1.0f;
    CRgbColor m_bgColor;
    float m_blurAmount = 1.0f;
    float m_blurIntensity = 1.0f;
    float m_motionBlurStep = 1.0f;
    CRgbColor m_previewColor;
    int m_graphPropertyId = -1;
    CGraphKeys m_graphKeys;
    // The graph's reference curves: A and B of frame tracks, then A and B of over-life curves.
    std::array<int, 4> m_graphRefIds{-1, -1, -1, -1};
    std::array<CGraphFrameKeysCopy, 2> m_graphRefFrameKeys;
    std::array<COverLifeCurve, 2> m_graphRefLifeKeys;
    int m_selectedLibraryFolder = -1;
    int m_selectedLibraryEmitter = -1;
    int m_selectedParticleType = -1;
    int m_selectedShapeFolder = -1;
    int m_selectedShape = -1;
    int m_editingLibraryEmitter = 0;
    int m_addDeflectorMode = 0;
    int m_addBlockerMode = 0;
    int m_hwOpenGLPresent = 0;
    int m_openGLReady = 0;
    int m_previewOwnsTextures = 1;
    int m_maxTextureSize = -1;
    int m_libraryBusy = 0;
    int m_libraryLoaded = 1;
    int m_projectTypesLoaded = 0;
    int m_libraryTreePending = 1;
    int m_modifiedWhileLoading = 0;
    int m_particlePageOpen = 0;
    std::string m_startupFile = "-";
    int m_replaceKeepMask = 0;

    // The colours page's clipboard: a copied gradient, one copied point, and whether they came
    // from a colour strip (1) or a transparency strip (0).
    CColorGradient m_gradientClipboard;
    std::unique_ptr<CColorPoint> m_pointClipboard;
    int m_clipboardIsColor = 0;

    std::array<QCursor, StageCursor::Count> m_cursors;
    CLabeledCursor m_labeledCursor;

    // Last choices of the AVI output's compression dialog, not saved.
    // Kept by name: the list of compressors depends on the FFmpeg build. Empty until chosen.
    std::string m_aviCompressorName;
    int m_aviQuality = -1;
    int m_aviUseDataRate = 0;
    int m_aviDataRate = -1;
    int m_aviUseKeyFrames = 0;
    int m_aviKeyFrameInterval = -1;

    // Output options, not saved.
    int m_singleImageOutput = 0;
    int m_saveAlpha = 0;

    // The simulation's two generators; nothing but the simulation draws from them.
    KitRandom m_kitRandom;
    CRand m_cRand;
    // Told of long simulation work (SimulationWork.h); none: the work runs to its end unwatched.
    CSimulationWatcher* m_simulationWatcher = nullptr;

    // --- Undo history ---
    // Deletes every snapshot (emitter snapshots with their own types and shapes) and empties
    // the history.
    void ClearUndoHistory();
    CUndoHistory m_undoHistory{m_maxUndo};
    // --- end of undo history ---

private:
    // Start-up: loads the library, asking for another file until one loads or the user gives up.
    bool LoadLibraryAtStartup();
    // LoadEmitterLibrary without its message: on failure `failure` says what failed and
    // `reason` why.
    bool LoadEmitterLibrary(std::string& failure, std::string& reason);
    // Puts a copy of the default library the program comes with into the program folder when
    // the library is the default one there and does not exist yet.
    void InstallDefaultLibrary(const std::string& executablePath);
    // Appends a copy of the shape to the project unless it has one; true when it appended.
    bool ShareShapeWithProject(CEmParticleType& particleType);
    // Before OpenGL is set up there is no context to build in; the stage builds the project
    // textures when it makes its context.
    void RebuildProjectTexturesIfReady();

    // Takes the single-instance lock, or hands the start-up file to the instance that holds
    // it; false when this start ends here.
    bool TakeInstanceLock(const CStartupContext& context);
    void StartInstanceServer();
    // Tells the user that the running instance did not answer.
    void ReportNoAnswer(const std::string& path);

    std::unique_ptr<CSingleInstanceLock> m_instanceLock;
    std::unique_ptr<CInstanceServer> m_instanceServer;
    CSettingsStore* m_settings = nullptr;
    int m_exitCode = 0;
};

// The running application object.
CGlintmoteApp& GlintmoteApp();

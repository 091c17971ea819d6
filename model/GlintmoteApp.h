#pragma once

// The application object: the settings, the shared editing state that the views, the stage and
// the editors read and write, start-up and shutdown. Exactly one exists while the program runs;
// GlintmoteApp() reaches it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/AppSettings.h"
#include "platform/Random.h"

class CSettingsStore;
class CSingleInstanceLock;
class CUserInterface;

// What start-up needs from its surroundings; tests fill it with their own folders and hooks.
struct CStartupContext
{
    std::string executablePath;
    // The command-line arguments after the program's own path.
    std::vector<std::string> arguments;
    // Folder of the single-instance lock (the user's runtime folder when empty).
    std::string lockFolder;
    // Stands in for the program folder when the executable's folder is not writable.
    std::string dataFolder;
    CSettingsStore* settings = nullptr;
    // Creates and shows the main window with a new, empty project; false ends the program.
    std::function<bool()> createMainWindow;
};

class CGlintmoteApp : public CAppSettings
{
public:
    CGlintmoteApp();
    ~CGlintmoteApp();
    CGlintmoteApp(const CGlintmoteApp&) = delete;
    CGlintmoteApp& operator=(const CGlintmoteApp&) = delete;

    // Start-up: true to run, false to end the program (silently for a second instance, else
    // after its message).
    bool InitInstance(const CStartupContext& context);
    void ExitInstance();
    // Writes the settings table and the stage sizes; called when the main window closes.
    void SaveSettings();

    // The start-up file from the command-line arguments: the first argument, "-" when none.
    static std::string StartupFileFromArguments(const std::vector<std::string>& arguments);
    // Sets m_previewColor from m_previewColorSel.
    void ApplyPreviewColorSelection();

    // Library and project content.
    std::uint32_t m_libraryCounter = 0;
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

    // Last choices of the AVI output's compression dialog, not saved.
    int m_aviCompressorIndex = 0;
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

private:
    std::unique_ptr<CSingleInstanceLock> m_instanceLock;
    CSettingsStore* m_settings = nullptr;
};

// The running application object.
CGlintmoteApp& GlintmoteApp();

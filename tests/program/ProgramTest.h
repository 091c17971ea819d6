#pragma once

// The program binary started as a user starts it, on the X server of the test's launcher, with a
// data folder, settings, runtime folder and emitter library of the test's own, so that no other
// program started on the machine is taken for it and nothing it saves lands outside the test's
// folder; and the waits and window look-ups that the tests drive it with.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "X11Display.h"
#include "model/project/AppSettings.h"

// Generous: CI may have two cores, and the program draws with software OpenGL.
constexpr int kStartUpMs = 60000;
constexpr int kStepMs = 20000;
constexpr int kExitMs = 20000;

// Whether `done` holds within `timeoutMs`, asked every 50 ms.
bool WaitFor(const std::function<bool()>& done, int timeoutMs);

// The stage colour of the tests' project: nothing of the window's own has it, so the stage's
// area is where it shows.
constexpr CRgbColor kCampfireBackground{20, 40, 110};

class ProgramTest : public ::testing::Test
{
protected:
    // The library file the program loads and saves, a copy of the build's default library.
    static constexpr const char* kLibraryName = "Test Library";

    void SetUp() override;
    void TearDown() override;

    // The program's settings file, for values the test sets before the start.
    std::string SettingsFile() const;
    std::string LibraryFile() const;
    // Writes `bytes` to a file of that name in the test's folder; its path.
    QString WriteFile(const QString& name, const std::vector<std::uint8_t>& bytes);
    // Writes a project of one layer with the default library's Fire emitter at the stage's
    // centre, on a stage of kCampfireBackground, as `name` in the test's folder: m_projectFile.
    void WriteCampfireProject(const QString& name);
    // Writes a project whose re-simulation (View > Show Particles) takes long, its single Fire
    // emitter preloading `preloadFrames` frames of a quarter of a million particles (a million
    // take minutes), on a stage of kCampfireBackground, as `name` in the test's folder:
    // m_projectFile.
    void WriteSlowCatchUpProject(const QString& name, int preloadFrames = 1000000);

    void StartProgram(const QStringList& arguments);
    // The environment the program starts in: the test's folders for its runtime, settings and data.
    QProcessEnvironment ProgramEnvironment() const;
    // Waits for the program's main window titled `title`, expects the splash screen above it and
    // clicks the splash away.
    std::optional<xcb_window_t> WaitForMainWindow(const std::string& title);

    // Keeps the screen as `name`.png in the test's folder, which a failed test leaves in place.
    void SaveScreen(const std::string& name);
    // What the program printed so far, for failure messages.
    std::string Output();
    // With no event loop in the test, the process's end is noticed only on asking.
    bool Running();
    // The viewable top-level window whose title is `title`.
    std::optional<xcb_window_t> WindowTitled(const std::string& title);

    CX11Display m_x;
    QTemporaryDir m_root;
    QProcess m_program;
    QString m_projectFile;
};

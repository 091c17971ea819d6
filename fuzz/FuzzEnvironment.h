#pragma once

// What the harnesses of the project and library readers run in: one application object per
// input, a clock that stands still (emitter seeds come from it), a user interface that shows
// nothing and declines every question, and no user to point at missing background files.

#include <cstdint>
#include <optional>
#include <string>

#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "platform/clock/Clock.h"
#include "platform/ui/Ui.h"

class CDecliningUserInterface : public CUserInterface
{
public:
    void ShowMessage(const std::string&, MessageIcon) override {}
    Answer AskYesNo(const std::string&, MessageIcon) override { return Answer::No; }
    Answer AskYesNoCancel(const std::string&, MessageIcon) override { return Answer::Cancel; }
    Answer AskOkCancel(const std::string&, MessageIcon) override { return Answer::Cancel; }
    std::optional<std::string> ChooseFileToOpen(const CFileDialogOptions&) override { return std::nullopt; }
    std::optional<std::string> ChooseFileToSave(const CFileDialogOptions&) override { return std::nullopt; }
    bool OpenWithShell(const std::string&) override { return false; }
    // A file must never end the program: the harness reports it as a crash.
    [[noreturn]] void FatalError(const std::string& text) override;
};

class CDecliningFileResolver : public CBackgroundFileResolver
{
public:
    std::optional<std::string> FindMissingFile(const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
};

class CFuzzModelEnvironment
{
public:
    static constexpr std::uint32_t kClockMs = 0x2468ACE;

    CFuzzModelEnvironment();
    ~CFuzzModelEnvironment();
    CFuzzModelEnvironment(const CFuzzModelEnvironment&) = delete;
    CFuzzModelEnvironment& operator=(const CFuzzModelEnvironment&) = delete;

private:
    CManualClock m_clock;
    CDecliningUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CDecliningFileResolver m_resolver;
    CBackgroundFileResolverScope m_resolverScope{m_resolver};

public:
    // Last, so that it goes first: its objects may still talk to the user as they go.
    CGlintmoteApp m_app;
};

/*
 * Fake dialogs and windows for the library exchange commands. The dialogs hand back answers a test
 * sets beforehand and record what they were offered, while the windows append one string per call
 * so a test can compare the exact order of calls.
 */
#pragma once

// Stand-ins for the dialogs and windows around the library exchange commands: scripted answers,
// and a record of what the windows were asked.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editors/exchange/LibraryExchangeContext.h"

class CFakeExchangeDialogs final : public CLibraryExchangeDialogs
{
public:
    // Counts each run and keeps the last cancel flag. With no script set it returns false, the
    // same as any ending but OK.
    bool RunLibraryDialog(bool cancelDisabled) override
    {
        ++m_libraryDialogRuns;
        m_cancelDisabled = cancelDisabled;
        return m_libraryDialog ? m_libraryDialog() : false;
    }
    // Both name questions append to the one list, so it holds the names offered in the order they
    // were asked.
    std::optional<std::string> AskLibraryEmitterName(const std::string& name) override
    {
        m_offeredNames.push_back(name);
        return m_libraryEmitterName;
    }
    // Records the shape offered and returns the scripted mask, which stays empty unless a test
    // sets it.
    std::optional<int> AskKeepMask(const CReplaceOptionsShape& shape) override
    {
        m_offeredShape = shape;
        return m_keepMask;
    }
    std::optional<std::string> AskStageEmitterName(const std::string& name) override
    {
        m_offeredNames.push_back(name);
        return m_stageEmitterName;
    }

    // What the library dialog does; its result is OK (true) or anything else.
    std::function<bool()> m_libraryDialog;
    // Scripted answers, empty unless a test sets them.
    std::optional<std::string> m_libraryEmitterName;
    std::optional<int> m_keepMask;
    std::optional<std::string> m_stageEmitterName;

    // Records of what the dialogs were asked, which a test can reset between cases.
    int m_libraryDialogRuns = 0;
    bool m_cancelDisabled = false;
    std::vector<std::string> m_offeredNames;
    CReplaceOptionsShape m_offeredShape;
};

class CFakeExchangeViews final : public CLibraryExchangeViews
{
public:
    void StopPlayback() override { m_calls.push_back("stop playback"); }
    void FreeStageTextures() override { m_calls.push_back("free textures"); }
    // The call is recorded before the hook runs, so anything the hook does comes after "rebuild
    // textures" in the record.
    void RebuildStageTextures() override
    {
        m_calls.push_back("rebuild textures");
        if (m_onRebuild)
            m_onRebuild();
    }
    // The one flag is recorded as one of two strings, so the order of the switch to fill only and
    // back shows in the record.
    void SetStageFillOnly(bool fillOnly) override { m_calls.push_back(fillOnly ? "fill only" : "full paint"); }
    void BuildLibraryTextures() override { m_calls.push_back("library textures"); }
    void RedrawStage() override { m_calls.push_back("redraw"); }
    void RepaintGraph() override { m_calls.push_back("graph"); }
    void LibraryChanged() override { m_calls.push_back("library changed"); }
    void ApplyTreeSelection() override { m_calls.push_back("tree selection"); }
    void MarkProjectModified() override { m_calls.push_back("project modified"); }

    std::vector<std::string> m_calls;
    // What rebuilding the stage's graphics does besides.
    std::function<void()> m_onRebuild;
};

/*
 * Binds the stage-and-library commands to the real main window. CWindowDialogs opens each Qt
 * dialog with the main frame as parent and turns a result other than Accepted into "none" or
 * false. CWindowViews forwards view requests to the stage's properties views, the panes, the
 * document and the library preview. Run builds both adapters and a CLibraryExchangeContext on the
 * stack for each command call, so they live only for that call. EditStyleLibrary also suspends the
 * library preview around the editor.
 */
#include "editors/exchange/LibraryExchangeWindow.h"

#include <memory>

#include "editors/exchange/LibraryEditor.h"
#include "editors/exchange/LibraryExchangeContext.h"
#include "editors/exchange/ReplaceEmitterOptionsDlg.h"
#include "editors/exchange/StageLibraryExchange.h"
#include "editors/previews/ETPreviewView.h"
#include "editors/previews/EmitterPreviewWnd.h"
#include "editors/properties/EmitterNameDlg.h"
#include "editors/properties/EmitterPropertiesDlg.h"
#include "mainwnd/dialogs/EnterNameDlg.h"
#include "mainwnd/frame/MainWindow.h"
#include "model/project/GlintmoteApp.h"
#include "stage/view/GlintmoteView.h"

namespace
{

class CWindowDialogs final : public CLibraryExchangeDialogs
{
public:
    CWindowDialogs(CGlintmoteApp& app, CMainWindow& window, CETPreviewView& preview)
        : m_app(app), m_window(window), m_preview(preview)
    {
    }

    bool RunLibraryDialog(bool cancelDisabled) override
    {
        CEmitterDialogHooks hooks;
        // The motion-blur setting is copied from the preview at open time. The frame count is
        // given as a function that reads the stage content whenever it is called, rather than as a
        // copied number.
        hooks.motionBlur = m_preview.Preview().m_motionBlur;
        CGlintmoteView& view = *m_window.view;
        hooks.motionBlurFrames = [&view] { return view.Content().m_motionBlurFrames; };
        CEmitterPropertiesDlg dialog(m_app, nullptr, std::move(hooks), m_window.frame.get());
        // The dialog keeps the flag as an int, 1 or 0.
        dialog.m_cancelDisabled = cancelDisabled ? 1 : 0;
        return dialog.exec() == QDialog::Accepted;
    }

    std::optional<std::string> AskLibraryEmitterName(const std::string& name) override
    {
        CEmitterNameDlg dialog(m_window.frame.get());
        dialog.m_name = name;
        // Any result other than Accepted, closing the window included, yields none; otherwise the
        // name the dialog holds after editing is returned.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.m_name;
    }

    std::optional<int> AskKeepMask(const CReplaceOptionsShape& shape) override
    {
        CReplaceEmitterOptionsDlg dialog(m_app, m_window.frame.get());
        // The shape fields must be set before exec, because exec runs OnInitDialog, and that reads
        // them to label and enable the radius boxes.
        dialog.m_xRadiusOn = shape.xRadiusOn;
        dialog.m_yRadiusOn = shape.yRadiusOn;
        dialog.m_isArea = shape.isArea;
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // m_keepMask is filled by the dialog's accept from the ticked boxes.
        return dialog.m_keepMask;
    }

    std::optional<std::string> AskStageEmitterName(const std::string& name) override
    {
        CEnterNameDlg dialog(m_window.frame.get());
        dialog.m_prompt = QStringLiteral("New Stage Emitter Name");
        // This dialog works in QString, so the name is converted on the way in and on the way out.
        dialog.m_name = QString::fromStdString(name);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.m_name.toStdString();
    }

private:
    CGlintmoteApp& m_app;
    CMainWindow& m_window;
    CETPreviewView& m_preview;
};

class CWindowViews final : public CLibraryExchangeViews
{
public:
    CWindowViews(CGlintmoteApp& app, CMainWindow& window, CETPreviewView& preview,
                 const std::function<void()>& libraryChanged)
        : m_app(app), m_window(window), m_preview(preview), m_libraryChanged(libraryChanged),
          m_stageViews(window.MakePropertiesViews())
    {
    }

    // This toggles playback; EditStyleLibrary calls it only while m_playing is set, so the toggle
    // stops it.
    void StopPlayback() override { m_window.view->TogglePlayback(); }
    void FreeStageTextures() override { m_stageViews->FreeStageTextures(); }
    void RebuildStageTextures() override { m_stageViews->RebuildStageTextures(); }
    void SetStageFillOnly(bool fillOnly) override { m_stageViews->SetStageFillOnly(fillOnly); }
    void BuildLibraryTextures() override
    {
        CEmitterPreviewWnd& preview = m_preview.Preview();
        // Without a context nothing was built; the preview builds them when it makes one.
        if (!preview.context())
            return;
        // The library's textures are built with the preview's context current, and the context is
        // released right after.
        preview.makeCurrent();
        m_app.BuildLibraryTextures();
        preview.doneCurrent();
    }
    void RedrawStage() override { m_stageViews->RedrawStage(); }
    void RepaintGraph() override { m_window.panes.RepaintGraph(); }
    void LibraryChanged() override
    {
        // An empty callback is allowed and does nothing.
        if (m_libraryChanged)
            m_libraryChanged();
    }
    void ApplyTreeSelection() override { m_window.panes.ApplyTreeSelection(); }
    void MarkProjectModified() override { m_window.document.SetModified(true); }

private:
    CGlintmoteApp& m_app;
    CMainWindow& m_window;
    CETPreviewView& m_preview;
    // This refers to the window object's own std::function; the adapter exists only inside Run, so
    // the window object outlives it.
    const std::function<void()>& m_libraryChanged;
    std::unique_ptr<CPropertiesViews> m_stageViews;
};

} // namespace

CLibraryExchangeWindow::CLibraryExchangeWindow(CGlintmoteApp& app, CMainWindow& window, CETPreviewView& preview,
                                               std::function<void()> libraryChanged)
    : m_app(app), m_window(window), m_preview(preview), m_libraryChanged(std::move(libraryChanged))
{
}

template <typename Command>
void CLibraryExchangeWindow::Run(Command command)
{
    CWindowDialogs dialogs(m_app, m_window, m_preview);
    CWindowViews views(m_app, m_window, m_preview, m_libraryChanged);
    // The context ties the command to the stage view's content, the panes' undo operations, the
    // panes as undo views and the frame's modified flag.
    CLibraryExchangeContext context{m_app,   m_window.view->Content(),      m_window.panes.Undo(), m_window.panes,
                                    m_window.frame->m_libraryModified, views, dialogs};
    command(context);
}

void CLibraryExchangeWindow::EditStyleLibrary()
{
    // The preview is paused before the editor runs and resumed after it returns.
    m_preview.SuspendPreview();
    Run([](CLibraryExchangeContext& context) { ::EditStyleLibrary(context); });
    m_preview.ResumePreview();
}

void CLibraryExchangeWindow::AddToLibrary()
{
    Run([](CLibraryExchangeContext& context) { AddStageEmitterToLibrary(context); });
}

void CLibraryExchangeWindow::ReplaceEmitter()
{
    Run([](CLibraryExchangeContext& context) { ReplaceStageEmitter(context); });
}

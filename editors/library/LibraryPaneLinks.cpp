/*
 * Carries out the library pane's requests on the main window's library preview and its rendering
 * context, and asks for names through the Enter Name dialog.
 */
#include "editors/library/LibraryPaneLinks.h"

#include "editors/previews/ETPreviewView.h"
#include "editors/previews/EmitterPreviewWnd.h"
#include "editors/previews/PreviewPlayback.h"
#include "mainwnd/dialogs/EnterNameDlg.h"
#include "model/project/GlintmoteApp.h"

void CPreviewPaneLink::SuspendPreview()
{
    m_preview.SuspendPreview();
}

void CPreviewPaneLink::ResumePreview()
{
    m_preview.ResumePreview();
}

void CPreviewPaneLink::LoadLibraryEmitter()
{
    CEmitterPreviewWnd& window = m_preview.Preview();
    // When the load fails, the preview window keeps its current emitter and frame.
    if (!m_preview.LoadLibraryEmitter())
        return;
    window.m_emitter = &m_preview.Emitter();
    // The window plays the preview's own emitter, restarted at the frame PreviewStartFrame gives
    // for it.
    window.m_frame = PreviewStartFrame(window.m_emitter);
    RestartPreviewEmitter(*window.m_emitter, window.m_frame);
}

void CPreviewPaneLink::FreeLibraryTextures()
{
    CEmitterPreviewWnd& window = m_preview.Preview();
    // Without a context of the share group nothing was built.
    if (window.MakeCurrent())
    {
        m_app.FreeLibraryTextures();
        window.DoneCurrent();
    }
    // The flag clears even when no context could be made current.
    m_app.m_previewOwnsTextures = 0;
}

std::optional<std::string> AskNameInDialog(QWidget* parent, const std::string& prompt, const std::string& name)
{
    CEnterNameDlg dialog(parent);
    dialog.m_prompt = QString::fromStdString(prompt);
    dialog.m_name = QString::fromStdString(name);
    // Any result other than OK, such as closing the dialog, gives no name.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_name.toStdString();
}

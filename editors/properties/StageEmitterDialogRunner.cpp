/*
 * Runs the Emitter Properties dialog modally over the main window for a stage emitter. It fills
 * the dialog's hooks from the view's stage content, the app's hardware background settings and the
 * library pane, so the dialog reads and reports through them rather than reaching those objects
 * itself.
 */
#include "editors/properties/StageEmitterDialogRunner.h"

#include "editors/library/EmitterTypeView.h"
#include "editors/properties/EmitterPropertiesDlg.h"
#include "mainwnd/frame/MainWindow.h"
#include "model/project/GlintmoteApp.h"
#include "stage/view/GlintmoteView.h"

bool CStageEmitterDialogRunner::RunEmitterDialog(CEmitter& emitter, bool cancelDisabled)
{
    CGlintmoteView& view = *m_window.view;
    CStageContent& stage = view.Content();
    CEmitterDialogHooks hooks;
    hooks.motionBlur = stage.m_motionBlur;
    // Captures the stage by reference and reads it on each call, so the dialog gets the frame
    // count as it is then, not as it was when the dialog opened.
    hooks.motionBlurFrames = [&stage] { return stage.m_motionBlurFrames; };
    hooks.stageLayers = &stage.m_layers;
    hooks.backgroundOptions = {view.HardwareGL(), m_app.m_hwBgUseTextureRAM != 0, m_app.m_hwBgHalfResTextures != 0,
                               m_app.m_hwBgGreyTextures != 0};
    // Refills the library tree only when the pane is an emitter type view, but marks the library
    // modified in every case.
    hooks.libraryChanged = [this] {
        if (auto* pane = qobject_cast<CEmitterTypeView*>(m_window.frame->PaneWidget(FramePane::Library)))
            pane->FillTree();
        m_window.frame->m_libraryModified = 1;
    };
    m_app.m_editingLibraryEmitter = 0;
    CEmitterPropertiesDlg dialog(m_app, &emitter, std::move(hooks), m_window.frame.get());
    dialog.m_cancelDisabled = cancelDisabled ? 1 : 0;
    // True only for Accepted; a cancel or any other result gives false.
    return dialog.exec() == QDialog::Accepted;
}

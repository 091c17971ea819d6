#include "mainwnd/dialogs/PreferencesCommand.h"

#include "mainwnd/dialogs/PreferencesDlg.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "platform/ui/WaitCursor.h"
#include "stage/view/GlintmoteView.h"

namespace
{

class CStageViewTextures : public CPreferencesStage
{
public:
    explicit CStageViewTextures(CGlintmoteView& view) : m_view(view) {}
    bool HardwareInUse() const override { return m_view.HardwareGL(); }
    void FreeBackgroundTextures(CLayer& layer) override { m_view.FreeBackgroundTextures(layer); }
    void BuildBackgroundTextures(CLayer& layer) override { m_view.BuildBackgroundTextures(layer); }
    void RedrawFully() override { m_view.RequestFullRedraw(); }

private:
    CGlintmoteView& m_view;
};

void UpdateBackgroundTextures(CPreferencesContext& context, const CBackgroundTextureOptions& before)
{
    const CBackgroundTextureWork work = BackgroundTextureWork(before, BackgroundTextureOptionsOf(context.app));
    if (work.freeAll || work.rebuildLoaded)
    {
        CWaitCursor wait;
        if (work.freeAll)
        {
            for (auto& layer : context.stage.m_layers)
                context.stageView.FreeBackgroundTextures(*layer);
        }
        if (work.rebuildLoaded)
        {
            for (auto& layer : context.stage.m_layers)
            {
                if (layer->m_imageLoaded)
                    context.stageView.BuildBackgroundTextures(*layer);
            }
        }
    }
    context.stageView.RedrawFully();
}

} // namespace

bool HardwareOpenGLPresent(const CGlintmoteApp& app, int useHWOpenGL)
{
    return app.m_hwOpenGLPresent != 0 || useHWOpenGL == 0;
}

void ShowPreferences(CPreferencesContext& context, const std::function<bool(CPreferencesDlg&)>& runDialog)
{
    CGlintmoteApp& app = context.app;
    const CBackgroundTextureOptions before = BackgroundTextureOptionsOf(app);
    const bool hardwarePresent = HardwareOpenGLPresent(app, context.useHWOpenGL);
    CPreferencesDlg dialog(hardwarePresent, context.parent);
    dialog.m_values = PreferencesFrom(app, context.useHWOpenGL);
    if (!runDialog(dialog))
        return;
    StorePreferences(dialog.m_values, hardwarePresent, app, context.useHWOpenGL);
    if (context.stageView.HardwareInUse())
        UpdateBackgroundTextures(context, before);
}

void ShowPreferences(CGlintmoteApp& app, CGlintmoteView& stageView, int& useHWOpenGL, QWidget* parent)
{
    CStageViewTextures textures(stageView);
    CPreferencesContext context{app, stageView.Content(), useHWOpenGL, textures, parent};
    ShowPreferences(context, [](CPreferencesDlg& dialog) { return dialog.exec() == QDialog::Accepted; });
}

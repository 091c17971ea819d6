// The main frame with the real stage view in its stage pane, joined by the adapter, on an X
// server: Play on the Playback bar plays the loaded project through the frame's pacing.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "mainwnd/frame/CreateMainFrame.h"
#include "mainwnd/frame/StageViewAdapter.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/GlintmoteDoc.h"
#include "platform/ScriptedUserInterface.h"
#include "platform/SettingsStore.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "stage/view/GlintmoteView.h"

namespace
{

// The document's hooks on the stage, as the program sets them.
class CStageProjectViews : public CProjectViews
{
public:
    explicit CStageProjectViews(CGlintmoteView*& view) : m_view(view) {}
    void ProjectCleared() override { m_view->PlaceStage(); }
    void ProjectLoaded() override { m_view->PlaceStage(); }
    void MakeStageContextCurrent() override { m_view->makeCurrent(); }
    void ReleaseStageContext() override { m_view->doneCurrent(); }

private:
    CGlintmoteView*& m_view;
};

class MainFrameStageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildDefaultLibrary(m_app);
        m_app.LoadCursors();
        m_frame = CreateMainFrame(m_app, m_settings, false);
        ASSERT_TRUE(m_frame);
        m_view = new CGlintmoteView(m_app);
        m_stage = std::make_unique<CStageViewAdapter>(*m_view, *m_frame, nullptr);
        m_doc.AttachStage(&m_view->Content(), &m_views);
        m_doc.DeleteContents();
    }

    // A project of one layer with an emitter of the default library's first type at the stage's
    // centre, read back from its file.
    void LoadFireProject()
    {
        CEmitterGroup& folder = *m_app.m_emitterFolders.front();
        auto type = std::make_unique<CEmitterType>(*folder.m_emitterTypes.front(), 0);
        m_app.AddEmitterTypeShapesToProject(*type);
        CLayer& layer = *m_view->Content().m_layers.front();
        auto emitter = std::make_unique<CEmitter>(160.0f, 120.0f);
        emitter->CopySettings(*folder.m_emitters.front());
        emitter->CopyTracks(*folder.m_emitters.front(), TRACKMASK_ALL);
        emitter->m_emitterType = type.get();
        emitter->m_layer = &layer;
        layer.m_emitters.push_back(std::move(emitter));
        m_app.m_projectEmitterTypes.push_back(std::move(type));
        const std::vector<std::uint8_t> file = m_doc.SaveToBytes();
        m_doc.DeleteContents();
        ASSERT_EQ(m_doc.LoadFromBytes(file), CControlledDocument::LoadResult::Loaded);
    }

    QTemporaryDir m_dir;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CSettingsStore m_settings{(m_dir.path() + "/settings.ini").toStdString()};
    CGlintmoteApp m_app;
    CGlintmoteDoc m_doc{m_app};
    std::unique_ptr<CMainFrame> m_frame;
    // Owned by the frame's stage pane.
    CGlintmoteView* m_view = nullptr;
    CStageProjectViews m_views{m_view};
    std::unique_ptr<CStageViewAdapter> m_stage;
};

} // namespace

TEST_F(MainFrameStageTest, PlayOnThePlaybackBarPlaysTheProjectInTheStagePane)
{
    ASSERT_EQ(m_frame->PaneWidget(FramePane::Stage), m_view);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view));
    ASSERT_TRUE(m_view->context() != nullptr && m_view->context()->isValid()) << "no OpenGL context";
    // The first paint's start-up actions tell the frame that the stage is ready.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->IsStageReady(); }));
    LoadFireProject();
    m_frame->OnFrameRateTimer();
    const QString projectRate = QString(" fps (%1)").arg(m_app.m_frameRate);
    EXPECT_EQ(m_frame->FrameRatePane()->text().toStdString(), ("  0 " + projectRate).toStdString());
    EXPECT_EQ(m_frame->FrameEdit()->text().toStdString(), "1");

    m_frame->PlayAction()->trigger();
    EXPECT_TRUE(m_frame->IsPlaybackRunning());
    EXPECT_EQ(m_app.m_playing, 1);
    QTest::qWait(400);
    m_frame->OnFrameRateTimer();

    EXPECT_GT(m_app.m_currentFrame, 2);
    // Each played frame shows its number, counted from 1, before the frame advances.
    EXPECT_EQ(m_frame->FrameEdit()->text().toInt(), m_app.m_currentFrame);
    EXPECT_GT(m_frame->ParticleCountPane()->text().toInt(), 0);
    const QString rateText = m_frame->FrameRatePane()->text();
    EXPECT_TRUE(QRegularExpression("^ *[0-9]+\\.[0-9]" + QRegularExpression::escape(projectRate) + "$")
                    .match(rateText)
                    .hasMatch())
        << rateText.toStdString();
    EXPECT_GT(rateText.section(' ', 0, 0, QString::SectionSkipEmpty).toFloat(), 0.0f);

    m_frame->PlayAction()->trigger();
    EXPECT_FALSE(m_frame->IsPlaybackRunning());
    EXPECT_EQ(m_app.m_playing, 0);
    const int stoppedAt = m_app.m_currentFrame;
    QTest::qWait(100);
    EXPECT_EQ(m_app.m_currentFrame, stoppedAt);
}

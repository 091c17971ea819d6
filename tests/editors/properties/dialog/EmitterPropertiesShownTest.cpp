// The dialog on an X server: its first showing puts the OpenGL preview in place and plays the
// edited emitter in it; closing puts everything back.
#include <QPushButton>
#include <QTest>

#include "editors/previews/EmitterPreviewWnd.h"
#include "editors/previews/PreviewControls.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Layer.h"
#include "support/WindowWaits.h"
#include "tests/editors/properties/dialog/EmitterDialogFixture.h"

namespace
{

class EmitterPropertiesShownTest : public EmitterDialogFixture
{
protected:
    void SetUp() override
    {
        EmitterDialogFixture::SetUp();
        // Marks the dialog as still initialising, so that the check after show() proves the first
        // showing itself cleared the flag.
        m_dialog->m_initialising = 1;
    }
};

TEST_F(EmitterPropertiesShownTest, TheFirstShowingStartsThePreviewAndClosingPutsItBack)
{
    m_dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get(), kWindowWaitMs));
    EXPECT_EQ(m_dialog->m_initialising, 0);
    EXPECT_EQ(m_dialog->windowTitle().toStdString(), "Emitter Properties in Library: \"Default\"");
    ASSERT_NE(m_dialog->m_preview, nullptr);
    CEmitter& workingCopy = *m_dialog->m_emitter;
    EXPECT_EQ(m_dialog->m_preview->m_emitter, &workingCopy);
    EXPECT_EQ(m_dialog->m_preview->m_paused, 0);
    EXPECT_EQ(m_dialog->m_preview->m_libraryTextures, 1);
    EXPECT_EQ(workingCopy.m_layer, m_dialog->m_previewControls->Layer());
    EXPECT_FALSE(m_dialog->m_previewControls->Edges());
    EXPECT_TRUE(m_dialog->m_btnAddToLibrary->isHidden());
    EXPECT_FALSE(m_dialog->m_btnNewFolder->isHidden());
    // A drawn frame shows that the preview is playing the emitter, and not only created.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialog->m_preview->m_framesDrawn > 0; }, kWindowWaitMs));

    const float centreX = workingCopy.m_x;
    const float centreY = workingCopy.m_y;
    // The working copy is placed at the preview's centre by whole-number halving: a preview 301 px
    // wide gives an x of 150.
    EXPECT_EQ(centreX, m_dialog->m_preview->width() / 2);
    EXPECT_EQ(centreY, m_dialog->m_preview->height() / 2);

    // Choosing the emitter's size property fills the application's graph keys, so the close below
    // can be seen emptying them.
    Tree().setCurrentItem(Item({0, 0, PROP_SIZE}));
    ASSERT_TRUE(HasGraphKeys(m_app.m_graphKeys));
    m_dialog->reject();
    // Closing moves the working copy back to the origin and drops what it graphed.
    EXPECT_EQ(workingCopy.m_x, 0.0f);
    EXPECT_EQ(workingCopy.m_y, 0.0f);
    EXPECT_FALSE(HasGraphKeys(m_app.m_graphKeys));
}

} // namespace

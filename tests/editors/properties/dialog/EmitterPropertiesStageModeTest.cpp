#include "tests/editors/properties/dialog/EmitterDialogFixture.h"

#include <QPushButton>

#include "model/keys/PropertyIds.h"

namespace
{

// The dialog on a stage emitter of C's emitter type (particle types "P0" to "P3").
class EmitterPropertiesStageModeTest : public EmitterDialogFixture
{
protected:
    void SetUp() override
    {
        EmitterDialogFixture::SetUp();
        m_dialog.reset();
        m_app.m_editingLibraryEmitter = 0;
        m_stageEmitter.m_name = "Stage One";
        m_stageEmitter.m_emitterType = &LibraryType(1, 0);
        m_dialog = std::make_unique<CEmitterPropertiesDlg>(m_app, &m_stageEmitter);
        m_dialog->m_initialising = 0;
    }

    CEmitter m_stageEmitter;
};

TEST_F(EmitterPropertiesStageModeTest, TheTreeShowsTheEmitterAndOnlyStageCommands)
{
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    EXPECT_EQ(Item({0})->text(0).toStdString(), "Stage One");
    EXPECT_EQ(ParticleTypeItems(Item({0})), (std::vector<std::pair<std::string, int>>{
                                               {"P3", 10003}, {"P2", 10002}, {"P1", 10001}, {"P0", 10000}}));

    Choose({0, 10001, PROP_PT_WEIGHT});
    EXPECT_EQ(m_dialog->m_selParticleType, 1);
    EXPECT_EQ(std::get<CDataTrack*>(m_app.m_graphKeys), LibraryType(1, 0).m_particleTypes[1]->ValueTrack(PROP_PT_WEIGHT));
    EXPECT_FALSE(m_dialog->m_btnAddToLibrary->isHidden());
    EXPECT_FALSE(m_dialog->m_btnDeleteParticleType->isHidden());
    EXPECT_TRUE(m_dialog->m_btnNewFolder->isHidden());
    EXPECT_TRUE(m_dialog->m_btnNewEmitter->isHidden());
    // An emitter property names no particle type to delete.
    Choose({0, PROP_ANGLE});
    EXPECT_TRUE(m_dialog->m_btnDeleteParticleType->isHidden());
    EXPECT_FALSE(m_dialog->m_btnNewParticleType->isHidden());

    EXPECT_FALSE(m_dialog->LabelEditorOpen());
    Tree().setCurrentItem(Item({0}));
    Tree().editItem(Item({0}));
    EXPECT_TRUE(m_dialog->LabelEditorOpen());

    m_dialog->OnLabelEdited(Item({0}), "Renamed");
    m_dialog->OnLabelEdited(Item({0, PROP_ANGLE}), "turn");
    EXPECT_EQ(m_stageEmitter.m_name, "Renamed");
    EXPECT_EQ(Item({0, PROP_ANGLE})->text(0).toStdString(), "angle");
}

// The dialog is never shown, so its preview has no OpenGL context to make current: the project
// textures that a new particle type's shape needs cannot be rebuilt, and the user is told.
TEST_F(EmitterPropertiesStageModeTest, ATextureRebuildWithoutAContextIsReported)
{
    Choose({0});
    m_dialog->OnNewParticleType();
    EXPECT_EQ(LibraryType(1, 0).m_particleTypes.size(), 5u);
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{
                                "The shape textures could not be rebuilt: no OpenGL context could be made current."});
}

} // namespace

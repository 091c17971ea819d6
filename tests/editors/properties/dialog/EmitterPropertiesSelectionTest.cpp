/*
 * Checks what choosing a tree item does to the hidden dialog's state. Edits made to the working
 * copy of a library emitter must reach the library whichever item the selection moves to. Choosing
 * an item also sets the application's selection indexes and graph target, the visible page, the
 * help text and the scroll bars, and it selects a particle type's shape in the shape tree. Other
 * tests cover the frame-rate spin, which only writes while m_initialising is 0, and closing the
 * dialog, which clears the graph target. Items are chosen by setting the tree's current item, with
 * no window shown.
 */
#include "tests/editors/properties/dialog/EmitterDialogFixture.h"

#include <QScrollBar>
#include <QSpinBox>

#include "editors/properties/EPPage1.h"
#include "editors/properties/EPPage2.h"
#include "editors/properties/ETPage1.h"
#include "editors/properties/ETPage2.h"
#include "editors/shapes/DragTreeCtrl.h"
#include "model/drawing/TextureGroup.h"
#include "model/keys/PropertyIds.h"
#include "model/keys/GraphTarget.h"

namespace
{

// Adds a helper that edits A's working copy and then leaves it, together with the keys expected
// after that edit.
class EmitterPropertiesSelectionTest : public EmitterDialogFixture
{
protected:
    // Selects A, keys its size track at frame 10 in the working copy, then walks `away` and back.
    void EditAThenLeaveBy(std::initializer_list<int> away)
    {
        // Choosing A loads it into m_emitter, and the assert confirms that the copy starts with
        // A's single key of 1.5 at frame 0.
        Choose({0, 0});
        ASSERT_EQ(Keys(m_dialog->m_emitter->m_tracks[kSizeTrack]), (std::vector<std::pair<int, float>>{{0, 1.5f}}));
        // Only the working copy gets this key; the library emitter is expected to receive it once
        // the selection moves away.
        m_dialog->m_emitter->SetTrackKey(10, kSizeTrack, 7.25f);
        Choose(away);
        Choose({0, 0});
    }

    // A's original key plus the frame-10 key that EditAThenLeaveBy adds.
    const std::vector<std::pair<int, float>> m_edited{{0, 1.5f}, {10, 7.25f}};
};

// The working copy's edits reach the library emitter whichever item the selection leaves it for.
TEST_F(EmitterPropertiesSelectionTest, EditsOfALibraryEmitterSurviveLeavingIt)
{
    struct Case
    {
        const char* via;
        std::initializer_list<int> away;
    };
    // The four ways to leave A are another emitter, another folder, a property of A's own particle
    // type, and another emitter's particle type.
    for (const Case& c : {Case{"emitter B", {0, 1}}, Case{"folder Far", {1}},
                          Case{"A's particle-type property", {0, 0, 10001, PROP_PT_SIZE}},
                          Case{"C's particle type", {1, 0, 10002}}})
    {
        SCOPED_TRACE(c.via);
        // Far is chosen first, so that choosing A afterwards is a real change of selection.
        Choose({1});
        // A's library track is reset to its single key so that one case's edit does not carry into
        // the next.
        LibraryEmitter(0, 0).m_tracks[kSizeTrack].clear();
        SetValueKey(LibraryEmitter(0, 0).m_tracks[kSizeTrack], 0, 1.5f);
        EditAThenLeaveBy(c.away);
        EXPECT_EQ(Keys(LibraryEmitter(0, 0).m_tracks[kSizeTrack]), m_edited);
        // Coming back to A reloads the working copy, and the edit is still there.
        EXPECT_EQ(Keys(m_dialog->m_emitter->m_tracks[kSizeTrack]), m_edited);
        // B and C are unchanged, so the write goes only to the emitter that was left.
        EXPECT_EQ(Keys(LibraryEmitter(0, 1).m_tracks[kSizeTrack]), (std::vector<std::pair<int, float>>{{0, 2.5f}}));
        EXPECT_EQ(Keys(LibraryEmitter(1, 0).m_tracks[kSizeTrack]), (std::vector<std::pair<int, float>>{{0, 3.5f}}));
    }
}

TEST_F(EmitterPropertiesSelectionTest, EditsMadeWhileAParticleTypePropertyIsSelectedReachTheLibrary)
{
    Choose({0, 0, 10000, PROP_PT_LIFE});
    m_dialog->m_emitter->SetTrackKey(10, kSizeTrack, 7.25f);
    // Moving from an A0 property to an A1 property stays inside A, yet the edit still reaches the
    // library.
    Choose({0, 0, 10001, PROP_PT_LIFE});
    EXPECT_EQ(Keys(LibraryEmitter(0, 0).m_tracks[kSizeTrack]), m_edited);
    m_dialog->m_emitter->SetTrackKey(20, kSizeTrack, 9.0f);
    // accept writes the frame-20 edit without the selection ever leaving A.
    m_dialog->accept();
    EXPECT_EQ(Keys(LibraryEmitter(0, 0).m_tracks[kSizeTrack]),
              (std::vector<std::pair<int, float>>{{0, 1.5f}, {10, 7.25f}, {20, 9.0f}}));
}

TEST_F(EmitterPropertiesSelectionTest, ChoosingItemsSetsTheSelectionAndTheGraphTarget)
{
    // Choosing a property under C's third particle type sets folder 1, emitter 0 and particle type
    // 2, and graphs that particle type's over-life curve in the library.
    Choose({1, 0, 10002, PROP_PT_SIZE_OVER_LIFE});
    EXPECT_EQ(m_app.m_selectedLibraryFolder, 1);
    EXPECT_EQ(m_app.m_selectedLibraryEmitter, 0);
    EXPECT_EQ(m_app.m_selectedParticleType, 2);
    EXPECT_EQ(m_dialog->m_selParticleType, 2);
    EXPECT_EQ(m_app.m_graphPropertyId, PROP_PT_SIZE_OVER_LIFE);
    EXPECT_EQ(std::get<COverLifeCurve*>(m_app.m_graphKeys),
              LibraryType(1, 0).m_particleTypes[2]->OverLifeCurve(PROP_PT_SIZE_OVER_LIFE));

    // Choosing an emitter property clears the particle type to -1 and graphs the working copy's
    // track indexed by the property id.
    Choose({0, 1, PROP_ACTIVE});
    EXPECT_EQ(m_app.m_selectedLibraryFolder, 0);
    EXPECT_EQ(m_app.m_selectedLibraryEmitter, 1);
    EXPECT_EQ(m_app.m_selectedParticleType, -1);
    EXPECT_EQ(m_dialog->m_selParticleType, -1);
    EXPECT_EQ(std::get<CDataTrack*>(m_app.m_graphKeys), &m_dialog->m_emitter->m_tracks[PROP_ACTIVE]);

    // Choosing a folder clears the emitter to -1, clears the graph and hides the property sheet.
    Choose({1});
    EXPECT_FALSE(HasGraphKeys(m_app.m_graphKeys));
    EXPECT_EQ(m_app.m_selectedLibraryFolder, 1);
    EXPECT_EQ(m_app.m_selectedLibraryEmitter, -1);
    EXPECT_TRUE(m_dialog->m_sheet->isHidden());
}

TEST_F(EmitterPropertiesSelectionTest, ChoosingAPropertyShowsItsHelpTextAndScrollBars)
{
    CEPPage1& properties = *m_dialog->m_page1;
    CETPage1& behavior = *m_dialog->m_behaviorPage;

    Choose({0, 0, PROP_ACTIVE});
    EXPECT_EQ(properties.HelpText().toStdString(), "Determines when an emitter is On or Off.  When an emitter turns "
                                                   "off, all of its particles disappear instantly.");
    // The Active property shows the frame bar but not the value bar.
    EXPECT_TRUE(properties.ValueBar()->isHidden());
    EXPECT_FALSE(properties.FrameBar()->isHidden());

    Choose({0, 0, PROP_ZOOM});
    EXPECT_EQ(properties.HelpText().toStdString(),
              "Emitter zoom scale percentage.  Affects the size and velocity of all particle types of this emitter to "
              "make them appear closer or further from the viewer.");
    // Zoom shows the value bar as well.
    EXPECT_FALSE(properties.ValueBar()->isHidden());

    Choose({0, 0, 10001, PROP_PT_SPIN});
    EXPECT_EQ(behavior.HelpText().toStdString(), "Determines the relative spin of particles of this type.  Negative "
                                                 "values spin counter-clockwise, positive values spin clockwise.");
    // Choosing a particle-type property switches the sheet to the particles page and its behaviour
    // page.
    EXPECT_EQ(m_dialog->m_sheet->currentWidget(), static_cast<QWidget*>(m_dialog->m_particlesPage));
    EXPECT_EQ(m_dialog->m_particleSheet->currentWidget(), &behavior);
    EXPECT_FALSE(behavior.FrameBar()->isHidden());

    Choose({0, 0, 10001, PROP_PT_BOUNCE_OVER_LIFE});
    EXPECT_EQ(behavior.HelpText().toStdString(), "Particle type bounce over the life of the particle.");
    // An over-life property hides the frame bar.
    EXPECT_TRUE(behavior.FrameBar()->isHidden());

    // A particle-type item or an emitter item has no graphable property, so both bars hide and the
    // emitter's page comes back.
    Choose({0, 0, 10000});
    EXPECT_EQ(behavior.HelpText().toStdString(), "No graphable property selected.");
    Choose({0, 1});
    EXPECT_EQ(properties.HelpText().toStdString(), "No graphable property selected.");
    EXPECT_TRUE(properties.ValueBar()->isHidden());
    EXPECT_TRUE(properties.FrameBar()->isHidden());
    EXPECT_EQ(m_dialog->m_sheet->currentWidget(), &properties);
}

TEST_F(EmitterPropertiesSelectionTest, TheFrameRateSpinSetsTheProjectRateOnceInitialised)
{
    m_app.m_frameRate = 30;
    // While m_initialising is 1, spin changes are ignored; once it is 0, they set the
    // application's rate.
    m_dialog->m_initialising = 1;
    m_dialog->m_fpsSpin->setValue(45);
    EXPECT_EQ(m_app.m_frameRate, 30);
    m_dialog->m_initialising = 0;
    m_dialog->m_fpsSpin->setValue(120);
    EXPECT_EQ(m_app.m_frameRate, 120);
    // Passing 65001 leaves a rate of 1, not 65001.
    m_dialog->OnFrameRateChanged(65001);
    EXPECT_EQ(m_app.m_frameRate, 1);
}

// In library mode the graph may point into the working copy, which the dialog owns.
TEST_F(EmitterPropertiesSelectionTest, ClosingClearsTheGraphTarget)
{
    // The Size property graphs a track, so there is a graph target to clear.
    Choose({0, 0, PROP_SIZE});
    ASSERT_TRUE(HasGraphKeys(m_app.m_graphKeys));
    m_dialog->reject();
    EXPECT_FALSE(HasGraphKeys(m_app.m_graphKeys));
    // Rejecting also resets the property id to -1.
    EXPECT_EQ(m_app.m_graphPropertyId, -1);
}

} // namespace

TEST_F(EmitterPropertiesSelectionTest, ChoosingAParticleTypeSelectsItsShapeInTheShapeTree)
{
    // Builds one shape folder holding "x" and "y", and gives C's third particle type the shape
    // "y".
    auto folder = std::make_unique<CTextureGroup>();
    for (const char* name : {"x", "y"})
        folder->m_shapes.emplace_back(std::make_unique<CMultiTexture>())->m_name = name;
    m_app.m_shapeFolders.push_back(std::move(folder));
    LibraryType(1, 0).m_particleTypes[2]->m_shape = m_app.m_shapeFolders[0]->m_shapes[1].get();
    // The shape tree is refilled after the folder is added, so it has items to select.
    m_dialog->m_shapePage->FillShapeTree();

    // Choosing that particle type selects folder 0, shape 1, and the "y" item in the shape tree.
    Choose({1, 0, 10002});
    EXPECT_EQ(m_app.m_selectedShapeFolder, 0);
    EXPECT_EQ(m_app.m_selectedShape, 1);
    ASSERT_NE(m_dialog->m_shapePage->m_tree->currentItem(), nullptr);
    EXPECT_EQ(m_dialog->m_shapePage->m_tree->currentItem()->text(0), QStringLiteral("y"));

    // P1 was given no shape here, so both indexes are -1 and the shape tree has no current item.
    Choose({1, 0, 10001});
    EXPECT_EQ(m_app.m_selectedShapeFolder, -1);
    EXPECT_EQ(m_app.m_selectedShape, -1);
    EXPECT_EQ(m_dialog->m_shapePage->m_tree->currentItem(), nullptr);
}

/*
 * Calls the dialog's commands directly, without showing it, and checks the library arrays, the
 * tree items with their item data, and the selection the dialog and the application each record. A
 * scripted user interface answers the confirmation questions and records their texts.
 * Particle-type items carry 10000 plus the index into their emitter type's array, and they are
 * listed with the highest index at the top. The checks therefore look at how items are renumbered
 * after a deletion or a move, and at whether every label still names the particle type its data
 * points at.
 */
#include "tests/editors/properties/dialog/EmitterDialogFixture.h"

#include "model/emitters/Particle.h"
#include "model/keys/PropertyIds.h"

namespace
{

using EmitterPropertiesCommandsTest = EmitterDialogFixture;
using Items = std::vector<std::pair<std::string, int>>;
using Strings = std::vector<std::string>;

// Every particle-type item's label names the particle type its data indexes.
void ExpectItemsMatchArray(const Items& items, const CEmitterType& type)
{
    // The sizes are checked first, so the loop below only has to match each item's index to a
    // name.
    ASSERT_EQ(items.size(), type.m_particleTypes.size());
    for (const auto& [label, data] : items)
    {
        // The item data less 10000 must be a valid index; for example 10002 gives 2, the third
        // name in the array.
        ASSERT_GE(data - 10000, 0);
        ASSERT_LT(data - 10000, static_cast<int>(type.m_particleTypes.size()));
        EXPECT_EQ(label, type.m_particleTypes[data - 10000]->m_name) << data;
    }
}

TEST_F(EmitterPropertiesCommandsTest, DeletingAParticleTypeRenumbersTheItemsAboveIt)
{
    // Selects P1, whose item data is 10001, under emitter C in folder 1.
    Choose({1, 0, 10001});
    // The queued Yes answers the confirmation question, whose text the scripted interface keeps
    // for the Texts check.
    m_ui.QueueAnswer(Answer::Yes);
    m_dialog->OnDeleteParticleType();

    EXPECT_EQ(m_ui.Texts(), Strings{"Remove this Particle Type?"});
    EXPECT_EQ(Names(LibraryType(1, 0)), (Strings{"P0", "P2", "P3"}));
    const Items items = ParticleTypeItems(Item({1, 0}));
    // P0, P2 and P3 are renumbered 10000 to 10002, so P3 drops from 10003 to 10002 and is still
    // listed first.
    EXPECT_EQ(items, (Items{{"P3", 10002}, {"P2", 10001}, {"P0", 10000}}));
    ExpectItemsMatchArray(items, LibraryType(1, 0));
    // The selection moves to the top item, P3, whose index is now 2, in both the dialog and the
    // application.
    EXPECT_EQ(Tree().currentItem(), Item({1, 0, 10002}));
    EXPECT_EQ(m_dialog->m_selParticleType, 2);
    EXPECT_EQ(m_app.m_selectedParticleType, 2);
}

TEST_F(EmitterPropertiesCommandsTest, DeletingTheSelectedPropertysParticleTypeLeavesTwoConsistentItems)
{
    // A property under A0 is selected, and the delete removes the particle type that owns it.
    Choose({0, 0, 10000, PROP_PT_SPIN});
    m_ui.QueueAnswer(Answer::Yes);
    m_dialog->OnDeleteParticleType();

    EXPECT_EQ(Names(LibraryType(0, 0)), (Strings{"A1"}));
    EXPECT_EQ(ParticleTypeItems(Item({0, 0})), (Items{{"A1", 10000}}));
    EXPECT_EQ(Tree().currentItem(), Item({0, 0, 10000}));
    EXPECT_EQ(m_dialog->m_selParticleType, 0);
}

TEST_F(EmitterPropertiesCommandsTest, NoKeepsTheParticleType)
{
    Choose({1, 0, 10001});
    // With No, both the array and the four items are left as they were.
    m_ui.QueueAnswer(Answer::No);
    m_dialog->OnDeleteParticleType();
    EXPECT_EQ(Names(LibraryType(1, 0)), (Strings{"P0", "P1", "P2", "P3"}));
    EXPECT_EQ(ParticleTypeItems(Item({1, 0})).size(), 4u);
}

TEST_F(EmitterPropertiesCommandsTest, MoveUpAndDownCarryLabelsArraySelectionAndIndex)
{
    Choose({1, 0, 10001});
    // A particle is added to the working copy so the test can show that the move empties
    // m_particles.
    m_dialog->m_emitter->m_particles.emplace_back();
    ASSERT_TRUE(m_dialog->CanMoveUp());
    // Moving up swaps with the next higher index, so P1 and P2 trade places and the selection
    // follows P1 to 10002.
    m_dialog->OnMoveUp();

    EXPECT_EQ(Names(LibraryType(1, 0)), (Strings{"P0", "P2", "P1", "P3"}));
    const Items items = ParticleTypeItems(Item({1, 0}));
    EXPECT_EQ(items, (Items{{"P3", 10003}, {"P1", 10002}, {"P2", 10001}, {"P0", 10000}}));
    ExpectItemsMatchArray(items, LibraryType(1, 0));
    EXPECT_EQ(Tree().currentItem(), Item({1, 0, 10002}));
    EXPECT_EQ(m_dialog->m_selParticleType, 2);
    EXPECT_EQ(m_app.m_selectedParticleType, 2);
    EXPECT_TRUE(m_dialog->m_emitter->m_particles.empty());

    // Moving down swaps them back, and the selection returns to index 1.
    m_dialog->OnMoveDown();
    EXPECT_EQ(Names(LibraryType(1, 0)), (Strings{"P0", "P1", "P2", "P3"}));
    EXPECT_EQ(Tree().currentItem(), Item({1, 0, 10001}));
    EXPECT_EQ(Tree().currentItem()->text(0).toStdString(), "P1");
    EXPECT_EQ(m_dialog->m_selParticleType, 1);
}

TEST_F(EmitterPropertiesCommandsTest, MovesStopAtTheEndsOfTheArray)
{
    // 10003 is P3, the top item, so Move Up is refused and the call does nothing.
    Choose({1, 0, 10003});
    EXPECT_FALSE(m_dialog->CanMoveUp());
    EXPECT_TRUE(m_dialog->CanMoveDown());
    m_dialog->OnMoveUp();
    EXPECT_EQ(Names(LibraryType(1, 0)), (Strings{"P0", "P1", "P2", "P3"}));

    // A property under P0, index 0, counts as P0, so it can move up but not down.
    Choose({1, 0, 10000, PROP_PT_LIFE});
    EXPECT_TRUE(m_dialog->CanMoveUp());
    EXPECT_FALSE(m_dialog->CanMoveDown());
}

TEST_F(EmitterPropertiesCommandsTest, DeletingTheEditedEmitterWritesNothingBack)
{
    Choose({0, 0});
    // This key goes into the working copy only; after the delete, B keeps just its own key of 2.5
    // at frame 0.
    m_dialog->m_emitter->SetTrackKey(10, kSizeTrack, 7.25f);
    m_ui.QueueAnswer(Answer::Yes);
    m_dialog->OnDeleteEmitter();

    EXPECT_EQ(m_ui.Texts(), Strings{"Delete this Emitter?"});
    ASSERT_EQ(m_app.m_emitterFolders[0]->m_emitterTypes.size(), 1u);
    EXPECT_EQ(LibraryType(0, 0).m_name, "B");
    EXPECT_EQ(Keys(LibraryEmitter(0, 0).m_tracks[kSizeTrack]), (std::vector<std::pair<int, float>>{{0, 2.5f}}));
    ASSERT_NE(Item({0, 0}), nullptr);
    EXPECT_EQ(Item({0, 0})->text(0).toStdString(), "B");
    // The selection lands on B, which is now at index 0, and the working copy takes B's type.
    EXPECT_EQ(Tree().currentItem(), Item({0, 0}));
    EXPECT_EQ(m_app.m_selectedLibraryEmitter, 0);
    EXPECT_EQ(m_dialog->m_emitter->m_emitterType, &LibraryType(0, 0));
}

TEST_F(EmitterPropertiesCommandsTest, LabelEditsRenameFoldersEmittersAndParticleTypesOnly)
{
    // Edits to a property's label are discarded, so "life" stays.
    m_dialog->OnLabelEdited(Item({0, 0, PROP_LIFE}), "speed");
    EXPECT_EQ(Item({0, 0, PROP_LIFE})->text(0).toStdString(), "life");

    // An empty label is refused, and the folder keeps "Far" in both the model and the item.
    m_dialog->OnLabelEdited(Item({1}), "");
    EXPECT_EQ(m_app.m_emitterFolders[1]->m_name, "Far");
    EXPECT_EQ(Item({1})->text(0).toStdString(), "Far");

    // Folder, emitter and particle-type labels are written to the model and to their items.
    m_dialog->OnLabelEdited(Item({1}), "Distant");
    m_dialog->OnLabelEdited(Item({0, 1}), "Bee");
    m_dialog->OnLabelEdited(Item({1, 0, 10002}), "Second");
    EXPECT_EQ(m_app.m_emitterFolders[1]->m_name, "Distant");
    EXPECT_EQ(LibraryType(0, 1).m_name, "Bee");
    EXPECT_EQ(LibraryType(1, 0).m_particleTypes[2]->m_name, "Second");
    EXPECT_EQ(Item({1, 0, 10002})->text(0).toStdString(), "Second");
    EXPECT_EQ(Item({0, 1})->text(0).toStdString(), "Bee");
}

} // namespace

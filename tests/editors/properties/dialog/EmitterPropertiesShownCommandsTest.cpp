// The structural commands of the dialog shown on an X server, driven through its window as the
// user drives it: deleting a folder, an emitter or a particle type leaves nothing pointing into
// what was deleted, and a moved particle type keeps the selection.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include "editors/previews/EmitterPreviewWnd.h"
#include "editors/properties/EPPage2.h"
#include "editors/properties/ETPage1.h"
#include "editors/properties/ETPage2.h"
#include "editors/properties/ETPage5.h"
#include "model/keys/GraphTarget.h"
#include "model/keys/PropertyIds.h"
#include "support/MenuMnemonics.h"
#include "support/WindowWaits.h"
#include "tests/editors/properties/dialog/EmitterDialogFixture.h"

namespace
{

using Strings = std::vector<std::string>;

// The dialog shown, driven through its window as the user drives it.
class EmitterPropertiesShownCommandsTest : public EmitterDialogFixture
{
protected:
    void SetUp() override
    {
        EmitterDialogFixture::SetUp();
        m_dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get(), kWindowWaitMs));
    }

    void Click(QWidget* widget, QPoint at)
    {
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(m_dialog->windowHandle(), Qt::LeftButton, {}, widget->mapTo(m_dialog.get(), at));
    }
    void Click(QWidget* widget) { Click(widget, widget->rect().center()); }
    // A check box takes clicks on its box and label only, not on the rest of its cell.
    void Click(QCheckBox* box)
    {
        QStyleOptionButton option;
        option.initFrom(box);
        const QPoint at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
        Click(box, at);
    }

    void ClickItem(std::initializer_list<int> path, Qt::MouseButton button = Qt::LeftButton)
    {
        QTreeWidgetItem* item = Item(path);
        ASSERT_NE(item, nullptr);
        Tree().scrollToItem(item);
        const QPoint centre = Tree().visualItemRect(item).center();
        QTest::mouseClick(m_dialog->windowHandle(), button, {}, Tree().viewport()->mapTo(m_dialog.get(), centre));
    }

    // Chooses Move Up or Move Down (by its mnemonic) in the tree menu of the particle type item.
    void MoveByMenu(std::initializer_list<int> path, Qt::Key mnemonic)
    {
        bool chosen = false;
        // The menu runs its own loop, in which the timer answers it.
        QTimer answer;
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, [&chosen, mnemonic] {
            QWidget* menu = QApplication::activePopupWidget();
            if (!menu)
                return;
            QTest::keyClick(menu->windowHandle(), mnemonic);
            chosen = true;
        });
        answer.start(0);
        ClickItem(path, Qt::RightButton);
        EXPECT_TRUE(chosen) << "no tree menu";
    }

    // No page shows a particle type of `gone` and nothing is graphed.
    void ExpectPagesLetGoOf(const std::vector<const CEmParticleType*>& gone)
    {
        for (const CEmParticleType* particleType : gone)
        {
            EXPECT_NE(m_dialog->m_behaviorPage->m_particleType, particleType);
            EXPECT_NE(m_dialog->m_shapePage->m_particleType, particleType);
            EXPECT_NE(m_dialog->m_colorsPage->m_particleType, particleType);
            EXPECT_NE(m_dialog->m_particlesPage->SelectedType(), particleType);
        }
        EXPECT_FALSE(HasGraphKeys(m_app.m_graphKeys));
    }

    static std::vector<const CEmParticleType*> ParticleTypesOf(const CEmitterType& type)
    {
        std::vector<const CEmParticleType*> particleTypes;
        for (const auto& particleType : type.m_particleTypes)
            particleTypes.push_back(particleType.get());
        return particleTypes;
    }

    // A particle type of C, then C, then its folder "Far", which is deleted with two Yes.
    void DeleteTheFolderOfTheEditedEmitter()
    {
        ClickItem({1, 0, 10002, PROP_PT_SIZE});
        ClickItem({1, 0});
        ClickItem({1});
        ASSERT_EQ(m_dialog->m_emitter->m_emitterType, &LibraryType(1, 0));
        const std::vector<const CEmParticleType*> gone = ParticleTypesOf(LibraryType(1, 0));
        m_ui.QueueAnswer(Answer::Yes);
        m_ui.QueueAnswer(Answer::Yes);
        Click(m_dialog->m_btnDeleteFolder);

        ASSERT_EQ(m_ui.Texts(),
                  (Strings{"Delete this Folder?", "Are you sure?\n\n (All Emitters in it will be deleted too)"}));
        ASSERT_EQ(m_app.m_emitterFolders.size(), 1u);
        EXPECT_EQ(Tree().currentItem(), Item({0}));
        EXPECT_EQ(m_dialog->m_emitter->m_emitterType, nullptr);
        EXPECT_TRUE(m_dialog->m_emitter->m_particles.empty());
        ASSERT_NE(m_dialog->m_preview, nullptr);
        EXPECT_EQ(m_dialog->m_preview->m_emitter, nullptr);
        ExpectPagesLetGoOf(gone);
    }
};

TEST_F(EmitterPropertiesShownCommandsTest, CancelAfterDeletingTheFolderOfTheEditedEmitter)
{
    DeleteTheFolderOfTheEditedEmitter();
    Click(m_dialog->m_btnCancel);
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(EmitterPropertiesShownCommandsTest, OkAfterDeletingTheFolderOfTheEditedEmitter)
{
    DeleteTheFolderOfTheEditedEmitter();
    Click(m_dialog->m_btnOk);
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Names(LibraryType(0, 0)), (Strings{"A0", "A1"}));
}

TEST_F(EmitterPropertiesShownCommandsTest, DeletingAnEmitterLetsGoOfItsParticleTypes)
{
    // A0's spin was graphed and A0 stays on the pages after A is chosen.
    ClickItem({0, 0, 10000, PROP_PT_SPIN});
    ASSERT_EQ(std::get<CDataTrack*>(m_app.m_graphKeys), LibraryType(0, 0).m_particleTypes[0]->ValueTrack(PROP_PT_SPIN));
    ClickItem({0, 0});
    const std::vector<const CEmParticleType*> gone = ParticleTypesOf(LibraryType(0, 0));
    m_ui.QueueAnswer(Answer::Yes);
    Click(m_dialog->m_btnDeleteEmitter);

    ASSERT_EQ(m_app.m_emitterFolders[0]->m_emitterTypes.size(), 1u);
    EXPECT_EQ(LibraryType(0, 0).m_name, "B");
    EXPECT_EQ(m_dialog->m_emitter->m_emitterType, &LibraryType(0, 0));
    ExpectPagesLetGoOf(gone);
    Click(m_dialog->m_btnCancel);
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
}

TEST_F(EmitterPropertiesShownCommandsTest, DeletingAParticleTypeLetsGoOfIt)
{
    ClickItem({1, 0, 10001, PROP_PT_LIFE});
    const CEmParticleType* p1 = LibraryType(1, 0).m_particleTypes[1].get();
    ASSERT_EQ(m_dialog->m_behaviorPage->m_particleType, p1);
    m_ui.QueueAnswer(Answer::Yes);
    Click(m_dialog->m_btnDeleteParticleType);

    EXPECT_EQ(Names(LibraryType(1, 0)), (Strings{"P0", "P2", "P3"}));
    ExpectPagesLetGoOf({p1});
    // The top item, P3, is chosen and shown.
    const CEmParticleType* p3 = LibraryType(1, 0).m_particleTypes[2].get();
    EXPECT_EQ(m_dialog->m_behaviorPage->m_particleType, p3);
    EXPECT_EQ(m_dialog->m_colorsPage->m_particleType, p3);
    EXPECT_EQ(m_dialog->m_particlesPage->SelectedType(), p3);
    Click(m_dialog->m_btnOk);
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    for (const auto& particleType : LibraryType(1, 0).m_particleTypes)
        EXPECT_EQ(particleType->m_enabled, 1) << particleType->m_name;
}

// After a move the flags the user sets land on the moved particle type.
TEST_F(EmitterPropertiesShownCommandsTest, NoTwoEntriesOfTheTreeMenuShareAMnemonic)
{
    ClickItem({1, 0, 10001});
    QTreeWidgetItem* item = Item({1, 0, 10001});
    ASSERT_NE(item, nullptr);
    const QPoint centre = Tree().visualItemRect(item).center();
    const QStringList entries = RightClickAndCheckMnemonics(
        m_dialog->windowHandle(), Tree().viewport()->mapTo(m_dialog.get(), centre), "particle type");
    EXPECT_EQ(entries, (QStringList{"Move &Up", "Move &Down"}));
}

TEST_F(EmitterPropertiesShownCommandsTest, FlagsAfterAMoveReachTheMovedParticleType)
{
    struct Case
    {
        const char* move;
        Qt::Key mnemonic;
        int neighbour;
    };
    for (const Case& c : {Case{"up", Qt::Key_U, 2}, Case{"down", Qt::Key_D, 0}})
    {
        ClickItem({1, 0, 10001});
        CEmParticleType* moved = LibraryType(1, 0).m_particleTypes[1].get();
        CEmParticleType* neighbour = LibraryType(1, 0).m_particleTypes[c.neighbour].get();
        MoveByMenu({1, 0, 10001}, c.mnemonic);
        ASSERT_EQ(LibraryType(1, 0).m_particleTypes[c.neighbour].get(), moved) << c.move;
        ASSERT_EQ(Tree().currentItem()->text(0).toStdString(), moved->m_name) << c.move;

        for (auto [box, flag] : {std::pair{m_dialog->m_particlesPage->m_btnFlipX, &CEmParticleType::m_flipX},
                                 std::pair{m_dialog->m_particlesPage->m_btnIntense, &CEmParticleType::m_intense}})
        {
            const int movedBefore = moved->*flag;
            const int neighbourBefore = neighbour->*flag;
            Click(box);
            EXPECT_EQ(moved->*flag, 1 - movedBefore) << c.move << " " << box->text().toStdString();
            EXPECT_EQ(neighbour->*flag, neighbourBefore) << c.move << " " << box->text().toStdString();
        }

        // Back to the start for the next case.
        MoveByMenu({1, 0, 10000 + c.neighbour}, c.mnemonic == Qt::Key_U ? Qt::Key_D : Qt::Key_U);
        ASSERT_EQ(Names(LibraryType(1, 0)), (Strings{"P0", "P1", "P2", "P3"})) << c.move;
    }
}

} // namespace

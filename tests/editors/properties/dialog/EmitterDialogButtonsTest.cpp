// The small buttons beside the dialog's tree and the shape tree, met through the dialog's
// window: each shows its own picture and is named by its tip, and a click on one leaves the
// keyboard where it was.
#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "editors/properties/ETPage2.h"
#include "support/WindowWaits.h"
#include "tests/editors/properties/dialog/EmitterDialogFixture.h"

namespace
{

using Strings = std::vector<std::string>;
using Buttons = std::vector<std::pair<QPushButton*, QString>>;

// Adds the expected button lists, plus helpers that turn widgets and tree items into points in the
// dialog window, where the clicks are sent.
class EmitterDialogButtonsTest : public EmitterDialogFixture
{
protected:
    void SetUp() override
    {
        EmitterDialogFixture::SetUp();
        // Puts m_initialising back to 1, which the fixture's SetUp had set to 0.
        m_dialog->m_initialising = 1;
    }

    // Pairs each button beside the dialog's tree with the exact tip it must carry.
    Buttons DialogButtons() const
    {
        return {{m_dialog->m_btnNewFolder, "New Folder"},
                {m_dialog->m_btnDeleteFolder, "Delete Folder"},
                {m_dialog->m_btnNewEmitter, "New Emitter"},
                {m_dialog->m_btnDeleteEmitter, "Delete Emitter"},
                {m_dialog->m_btnNewParticleType, "New Particle Type"},
                {m_dialog->m_btnDeleteParticleType, "Delete Particle Type"}};
    }
    // Pairs the shape page's seven buttons with their tips; this requires m_shapePage to be set.
    Buttons ShapePageButtons() const
    {
        const CETPage2& page = *m_dialog->m_shapePage;
        return {{page.m_btnNewFolder, "New Folder"},
                {page.m_btnDeleteFolder, "Delete Folder"},
                {page.m_btnAddShape, "Add New Shape to Library"},
                {page.m_btnDeleteShape, "Delete Shape from Library"},
                {page.m_btnNewShape, "New Shape (do not add to library)"},
                {page.m_btnExport, "Export Shape"},
                {page.m_btnWhereUsed, "Where Used"}};
    }

    // Maps to the top-level dialog, because mouseClick on the dialog's window handle takes window
    // coordinates.
    QPoint InWindow(const QWidget* widget, QPoint at) const { return widget->mapTo(m_dialog.get(), at); }
    // Scrolling first brings the item into view, and visualItemRect is in viewport coordinates, so
    // the point is mapped from the viewport.
    QPoint ItemInWindow(QTreeWidgetItem* item)
    {
        Tree().scrollToItem(item);
        return InWindow(Tree().viewport(), Tree().visualItemRect(item).center());
    }
};

// Renders the icon at the button's own icon size so two pictures can be compared pixel for pixel;
// a button without an icon gives a null image.
QImage Picture(const QPushButton* button)
{
    return button->icon().pixmap(button->iconSize()).toImage();
}

// How many of the buttons' pictures differ from one another.
std::size_t DistinctPictures(const Buttons& buttons)
{
    std::vector<QImage> pictures;
    for (const auto& [button, tip] : buttons)
    {
        const QImage picture = Picture(button);
        // A picture already seen is not added again, so equal images count once; six different
        // pictures give 6.
        if (std::find(pictures.begin(), pictures.end(), picture) == pictures.end())
            pictures.push_back(picture);
    }
    return pictures.size();
}

TEST_F(EmitterDialogButtonsTest, EachButtonShowsItsOwnPictureAndIsNamedByItsTip)
{
    for (const Buttons& buttons : {DialogButtons(), ShapePageButtons()})
        for (const auto& [button, tip] : buttons)
        {
            // The trace names the button by its tip whenever a check fails.
            SCOPED_TRACE(tip.toStdString());
            EXPECT_EQ(button->toolTip().toStdString(), tip.toStdString());
            EXPECT_EQ(button->text().toStdString(), "");
            EXPECT_FALSE(Picture(button).isNull());
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(accessible, nullptr);
            // Because the text is empty, the accessible name has to come from the tip.
            EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), tip.toStdString());
        }
    EXPECT_NE(Picture(m_dialog->m_btnNewFolder), Picture(m_dialog->m_btnNewEmitter));
    EXPECT_NE(Picture(m_dialog->m_btnNewFolder), Picture(m_dialog->m_btnNewParticleType));
    EXPECT_NE(Picture(m_dialog->m_btnNewEmitter), Picture(m_dialog->m_btnNewParticleType));
    EXPECT_EQ(DistinctPictures(DialogButtons()), 6u);
    // Both ways of making a shape show the same picture; every other shape button its own.
    EXPECT_EQ(DistinctPictures(ShapePageButtons()), 6u);
}

TEST_F(EmitterDialogButtonsTest, SpaceAndEnterTypedIntoALabelAfterAClickDoNotPressTheButtonAgain)
{
    m_dialog->show();
    m_dialog->activateWindow();
    // The window must be active so that the typed keys reach the dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get(), kWindowWaitMs));
    QWindow* window = m_dialog->windowHandle();

    // Choosing B's item makes New Particle Type add to B.
    QTest::mouseClick(window, Qt::LeftButton, {}, ItemInWindow(Item({0, 1})));
    ASSERT_EQ(Tree().currentItem(), Item({0, 1}));
    QPushButton* newParticleType = m_dialog->m_btnNewParticleType;
    ASSERT_TRUE(newParticleType->isVisible());
    QTest::mouseClick(window, Qt::LeftButton, {}, InWindow(newParticleType, newParticleType->rect().center()));
    // B had only "B0", so the new particle type is the second one, with item data 10000 + 1 =
    // 10001.
    ASSERT_EQ(LibraryType(0, 1).m_particleTypes.size(), 2u);
    ASSERT_EQ(Tree().currentItem(), Item({0, 1, 10001}));

    // The label editor opens on the new particle type's item.
    QTest::keyClick(window, Qt::Key_F2);
    // The text contains a space, which would press the button again if the keyboard were still on
    // it.
    for (const char key : std::string("Two words"))
        QTest::keyClick(window, key);
    QTest::keyClick(window, Qt::Key_Return);
    // Processing events lets the committed edit finish before the checks run.
    QCoreApplication::processEvents();

    // There are exactly two names, so neither the space nor Return pressed New Particle Type
    // again.
    EXPECT_EQ(Names(LibraryType(0, 1)), (Strings{"B0", "Two words"}));
    EXPECT_EQ(Item({0, 1, 10001})->text(0).toStdString(), "Two words");
    // OK is still the default button and the dialog is still open, so Return went to the label
    // editor rather than accepting the dialog.
    EXPECT_TRUE(m_dialog->m_btnOk->isDefault());
    EXPECT_TRUE(m_dialog->isVisible());
}

} // namespace

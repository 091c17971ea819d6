// The shape preview control and the shape usage dialog on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "editors/shapes/ShapePreviewStatic.h"
#include "editors/shapes/ShapeUsageDlg.h"
#include "model/drawing/MultiTexture.h"
#include "model/drawing/Texture.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"

namespace
{
CTexture ClearAlphaFrame(int side)
{
    CTexture frame;
    frame.m_width = side;
    frame.m_height = side;
    frame.m_bytesPerLine = side;
    // Casting before multiplying makes the byte count in std::size_t, so side * side is never an
    // int product; 16 gives 256 zero bytes.
    frame.m_pixels.assign(static_cast<std::size_t>(side) * side, 0);
    return frame;
}

// Finds the action by object name among all of the menu's children and gives null when there is
// none, which the test checks before using it.
QAction* ShowAlphaAction(QMenu& menu)
{
    return menu.findChild<QAction*>(QStringLiteral("showAlphaAction"));
}
} // namespace

TEST(ShapePreviewStatic, PaintsTheShownFrameAndShowAlphaTogglesOnlyThisControl)
{
    const CTexture frame = ClearAlphaFrame(16);
    // Both controls start from 1 and the menu shows Show Alpha checked. "other" shows that the
    // toggle below changes only the control whose menu ran it.
    CShapePreviewStatic preview(1);
    CShapePreviewStatic other(1);
    preview.resize(20, 20);
    preview.SetShownFrame(&frame);
    // With Show Alpha on, the all-zero 16 x 16 frame leaves (8,0) of the 20 x 20 control light
    // pink; with it off the same pixel is black.
    EXPECT_EQ(preview.grab().toImage().pixel(8, 0), qRgb(255, 230, 230));

    // The menu is made without a parent, so the unique_ptr alone deletes it at the end of the
    // test.
    std::unique_ptr<QMenu> menu(preview.CreateContextMenu(nullptr));
    QAction* showAlpha = ShowAlphaAction(*menu);
    ASSERT_NE(showAlpha, nullptr);
    EXPECT_EQ(showAlpha->text(), QStringLiteral("Show Alpha"));
    EXPECT_TRUE(showAlpha->isChecked());
    showAlpha->trigger();
    EXPECT_EQ(preview.m_showAlpha, 0);
    EXPECT_EQ(other.m_showAlpha, 1);
    EXPECT_EQ(preview.grab().toImage().pixel(8, 0), qRgb(0, 0, 0));

    // A fresh menu takes its check from the current m_showAlpha, so after the toggle it comes up
    // unchecked.
    std::unique_ptr<QMenu> unchecked(preview.CreateContextMenu(nullptr));
    EXPECT_FALSE(ShowAlphaAction(*unchecked)->isChecked());
}

TEST(ShapePreviewStatic, WithoutAFrameItPaintsGrey)
{
    CShapePreviewStatic preview(0);
    preview.resize(12, 12);
    // A null frame paints the whole control grey, as the opposite corners (0,0) and (11,11) show.
    preview.SetShownFrame(nullptr);
    const QImage image = preview.grab().toImage();
    EXPECT_EQ(image.pixel(0, 0), qRgb(96, 96, 96));
    EXPECT_EQ(image.pixel(11, 11), qRgb(96, 96, 96));
}

class ShapeUsageDlgTest : public ::testing::Test
{
protected:
    // m_folders owns each group through a unique_ptr, so the reference returned stays valid when
    // later calls grow the vector.
    CEmitterGroup& AddFolder(const std::string& name)
    {
        m_folders.push_back(std::make_unique<CEmitterGroup>());
        m_folders.back()->m_name = name;
        return *m_folders.back();
    }

    // An emitter type whose particle types are drawn with the given shapes.
    void AddEmitterType(CEmitterGroup& folder, const std::string& name, std::vector<CMultiTexture*> shapes)
    {
        auto emitterType = std::make_unique<CEmitterType>();
        emitterType->m_name = name;
        // Clearing first leaves exactly one particle type per given shape, in order, whatever the
        // new emitter type already held. Repeated and null shapes are kept as given.
        emitterType->m_particleTypes.clear();
        for (CMultiTexture* shape : shapes)
        {
            emitterType->m_particleTypes.push_back(std::make_unique<CEmParticleType>());
            emitterType->m_particleTypes.back()->m_shape = shape;
        }
        folder.m_emitterTypes.push_back(std::move(emitterType));
    }

    // Members are destroyed in reverse order, so the three shapes go before m_folders; nulling
    // each m_shape first leaves no particle type pointing at a destroyed shape.
    void TearDown() override
    {
        // The shapes belong to the test, not to the particle types.
        for (auto& folder : m_folders)
            for (auto& emitterType : folder->m_emitterTypes)
                for (auto& particleType : emitterType->m_particleTypes)
                    particleType->m_shape = nullptr;
    }

    std::vector<std::unique_ptr<CEmitterGroup>> m_folders;
    // m_found is the shape searched for, m_other is used but never searched, and m_unused is used
    // by no emitter type.
    CMultiTexture m_found;
    CMultiTexture m_other;
    CMultiTexture m_unused;
};

TEST_F(ShapeUsageDlgTest, ListsTheUsersFolderByFolderWithTheirCount)
{
    CEmitterGroup& a = AddFolder("A");
    CEmitterGroup& nobody = AddFolder("Nobody");
    CEmitterGroup& b = AddFolder("B");
    // Smoke and Fire use m_found and Rain does not. Nobody holds only m_other and a null shape, so
    // it gets no row. Fire uses m_found twice yet is listed once, so the total is 3 emitter types
    // (Smoke, Fire, Sparks), not 4 particle types.
    AddEmitterType(a, "Smoke", {&m_other, &m_found});
    AddEmitterType(a, "Rain", {&m_other});
    AddEmitterType(a, "Fire", {&m_found, &m_found});
    AddEmitterType(nobody, "Snow", {&m_other, nullptr});
    AddEmitterType(b, "Sparks", {&m_found});

    CShapeUsageDlg dialog(m_folders);
    // The shape is set before show, since each show builds the list anew, as the second half of
    // the test checks.
    dialog.m_shapeToFind = &m_found;
    dialog.show();
    auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("usageTree"));
    auto* total = dialog.findChild<QLabel*>(QStringLiteral("totalText"));
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(total, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* first = tree->topLevelItem(0);
    QTreeWidgetItem* second = tree->topLevelItem(1);
    EXPECT_EQ(first->text(0), QStringLiteral("A"));
    ASSERT_EQ(first->childCount(), 2);
    EXPECT_EQ(first->child(0)->text(0), QStringLiteral("Smoke"));
    EXPECT_EQ(first->child(1)->text(0), QStringLiteral("Fire"));
    EXPECT_TRUE(first->isExpanded());
    EXPECT_EQ(second->text(0), QStringLiteral("B"));
    ASSERT_EQ(second->childCount(), 1);
    EXPECT_EQ(second->child(0)->text(0), QStringLiteral("Sparks"));
    EXPECT_EQ(total->text(), QStringLiteral("3 total"));

    // Opened again for a shape that no library emitter uses: the old list goes.
    dialog.hide();
    dialog.m_shapeToFind = &m_unused;
    dialog.show();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(total->text(), QStringLiteral("0 total"));
}

// Picture previews of Open dialogs: the loaded picture, where the preview area draws it, the
// information line and the dialog that carries them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include "platform/ui/FileDialogFilter.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/Imaging.h"
#include "stage/previews/Dib.h"
#include "stage/previews/DibStatic.h"
#include "stage/previews/ImagePreviewPanel.h"
#include "stage/previews/PreviewFileDlg.h"

namespace
{

// Opaque red, compared below with QColor red where the preview draws.
constexpr CRgba kPictureRed{255, 0, 0, 255};

class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Three files: a 100 x 50 PNG, a 30 x 40 TGA saved at 32 bits with alpha 128, and a text
        // file named .png.
        SaveImage(CImage(100, 50, kPictureRed), PathOf("wide.png"));
        CImageSaveOptions withAlpha;
        withAlpha.bitsPerPixel = 32;
        SaveImage(CImage(30, 40, CRgba{0, 0, 255, 128}), PathOf("tall.tga"), withAlpha);
        std::ofstream(PathOf("broken.png"), std::ios::binary) << "not a picture";
    }

    // The same path, as std::string for the image calls and as QString for the Qt widgets.
    std::string PathOf(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)).toStdString(); }
    QString QPathOf(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
};

TEST_F(PreviewTest, FailedLoadKeepsThePictureHeldBefore)
{
    CDib dib;
    EXPECT_FALSE(dib.HasBitmap());
    EXPECT_EQ(dib.GetWidth(), 0);
    ASSERT_TRUE(dib.Load(PathOf("wide.png")));
    EXPECT_EQ(dib.GetWidth(), 100);
    EXPECT_EQ(dib.GetHeight(), 50);
    EXPECT_EQ(dib.GetBitsPerPixel(), 24);
    EXPECT_EQ(dib.GetFrames(), 1);

    // Both a bad file and a missing one fail and leave the 100 x 50, 24-bit picture in place.
    EXPECT_FALSE(dib.Load(PathOf("broken.png")));
    EXPECT_FALSE(dib.Load(PathOf("missing.png")));
    EXPECT_EQ(dib.GetWidth(), 100);
    EXPECT_EQ(dib.GetBitsPerPixel(), 24);

    ASSERT_TRUE(dib.Load(PathOf("tall.tga")));
    EXPECT_EQ(dib.GetBitsPerPixel(), 32);
    // Free drops the bitmap and resets the depth to 0.
    dib.Free();
    EXPECT_FALSE(dib.HasBitmap());
    EXPECT_EQ(dib.GetBitsPerPixel(), 0);
}

TEST(PreviewPlacementTest, SmallPicturesUnscaledLargeOnesFittedAllCentred)
{
    struct Case
    {
        QSize area, picture;
        QRect placed;
    };
    // Pictures are fitted within the area less one pixel on each side: 300 x 150 scales to 118 x
    // 59 at (1, 30), where (120 - 59) / 2 = 30.5 truncates to 30. 100 x 50 fits unscaled at (10,
    // 35). A 2 x 2 area leaves no room, and an empty picture gets an empty rect.
    const Case cases[] = {
        {{120, 120}, {100, 50}, {10, 35, 100, 50}},
        {{120, 120}, {300, 150}, {1, 30, 118, 59}},
        {{120, 120}, {150, 300}, {30, 1, 59, 118}},
        {{120, 120}, {118, 10}, {1, 55, 118, 10}},   // as wide as the area: fitted, the same size
        {{200, 100}, {1000, 10}, {1, 49, 198, 1}},   // never thinner than a pixel
        {{2, 2}, {10, 10}, {}},
        {{120, 120}, {0, 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewPlacement(c.area, c.picture), c.placed) << c.picture.width() << " x " << c.picture.height();
}

TEST_F(PreviewTest, AreaDrawsThePictureWhereItIsPlacedOrACross)
{
    CDibStatic preview;
    preview.resize(120, 120);
    // With no picture the area shows a black cross on white: the centre is black and a point off
    // the cross is white.
    QImage shown = preview.grab().toImage();
    EXPECT_EQ(shown.pixelColor(60, 60), QColor(Qt::black)) << "the cross";
    EXPECT_EQ(shown.pixelColor(60, 30), QColor(Qt::white));

    ASSERT_TRUE(preview.LoadDib(PathOf("wide.png")));
    shown = preview.grab().toImage();
    // The red covers x 10 to 109 and y 35 to 84, the table's placement of 100 x 50 at (10, 35).
    EXPECT_EQ(shown.pixelColor(10, 35), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(109, 84), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(9, 35), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(110, 84), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(60, 34), QColor(Qt::white));
}

TEST(PreviewInformationTest, SizeDepthAndFrames)
{
    // Four spaces separate size and depth. A frames line appears for 3 frames but not for 1, and a
    // zero in any value gives nullopt.
    EXPECT_EQ(PreviewInformation(320, 240, 24, 1), "320 x 240    24 bpp");
    EXPECT_EQ(PreviewInformation(64, 48, 8, 3), "64 x 48    8 bpp\n3 frames");
    EXPECT_EQ(PreviewInformation(0, 48, 8, 1), std::nullopt);
    EXPECT_EQ(PreviewInformation(64, 48, 0, 1), std::nullopt);
    EXPECT_EQ(PreviewInformation(64, 48, 8, 0), std::nullopt);
}

class PreviewPanelTest : public PreviewTest
{
protected:
    // Each child is found by object name and dereferenced at once, so a missing child is a null
    // dereference rather than a test failure.
    QLabel& Information() { return *m_panel.findChild<QLabel*>(QStringLiteral("information")); }
    QCheckBox& PreviewCheck() { return *m_panel.findChild<QCheckBox*>(QStringLiteral("previewCheck")); }

    CImagePreviewPanel m_panel;
};

TEST_F(PreviewPanelTest, SelectionShowsThePictureAndAFileThatDoesNotLoadChangesNothing)
{
    // Before any selection the preview is on and the information line is hidden.
    EXPECT_TRUE(m_panel.IsPreviewOn());
    EXPECT_TRUE(PreviewCheck().isChecked());
    EXPECT_EQ(PreviewCheck().text(), QStringLiteral("&Preview"));
    EXPECT_TRUE(Information().isHidden());

    m_panel.SelectFile(QPathOf("wide.png"));
    EXPECT_EQ(m_panel.Preview().Dib().GetWidth(), 100);
    EXPECT_FALSE(Information().isHidden());
    EXPECT_EQ(Information().text(), QStringLiteral("100 x 50    24 bpp"));

    // A file that does not load keeps the picture and its line.
    m_panel.SelectFile(QPathOf("broken.png"));
    EXPECT_EQ(m_panel.Preview().Dib().GetWidth(), 100);
    EXPECT_EQ(Information().text(), QStringLiteral("100 x 50    24 bpp"));
    EXPECT_FALSE(Information().isHidden());

    // A folder change clears the picture and hides the line.
    m_panel.FolderChanged();
    EXPECT_FALSE(m_panel.Preview().Dib().HasBitmap());
    EXPECT_TRUE(Information().isHidden());
}

TEST_F(PreviewPanelTest, PreviewOffShowsNothingAndOnAgainShowsTheSelection)
{
    m_panel.SelectFile(QPathOf("wide.png"));
    // Turning the preview off clears the picture, and selections made while it is off are not
    // loaded.
    PreviewCheck().click();
    EXPECT_FALSE(m_panel.IsPreviewOn());
    EXPECT_FALSE(m_panel.Preview().Dib().HasBitmap());
    EXPECT_TRUE(Information().isHidden());

    m_panel.SelectFile(QPathOf("tall.tga"));
    EXPECT_FALSE(m_panel.Preview().Dib().HasBitmap());

    // Turned back on, the preview loads and describes the last selection, tall.tga.
    PreviewCheck().click();
    EXPECT_TRUE(m_panel.IsPreviewOn());
    EXPECT_EQ(m_panel.Preview().Dib().GetWidth(), 30);
    EXPECT_EQ(Information().text(), QStringLiteral("30 x 40    32 bpp"));
}

TEST_F(PreviewTest, OpenDialogCarriesThePreviewOfItsSelection)
{
    CFileDialogOptions options;
    options.title = "Open";
    // Pipe-separated filter pairs; the dialog's name filters must equal what ToQtNameFilters makes
    // of this string.
    options.filter = "PNG files (*.PNG)|*.png|TGA files (*.TGA)|*.tga||";
    options.defaultExtension = "png;tga|png|tga||";
    options.initialPath = m_dir.path().toStdString();
    CPreviewFileDlg dialog(options);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.nameFilters(), ToQtNameFilters(options.filter));
    // From the default extension string the dialog takes png.
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("png"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open"));
    // The panel is the dialog's own child, reached through PreviewPanel.
    EXPECT_EQ(dialog.findChild<CImagePreviewPanel*>(), &dialog.PreviewPanel());

    // Emitting the dialog's signals drives the panel: a new current file loads it, and entering a
    // folder clears it.
    emit dialog.currentChanged(QPathOf("wide.png"));
    EXPECT_EQ(dialog.PreviewPanel().Preview().Dib().GetWidth(), 100);
    emit dialog.directoryEntered(m_dir.path());
    EXPECT_FALSE(dialog.PreviewPanel().Preview().Dib().HasBitmap());
}

} // namespace

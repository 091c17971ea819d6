// A whole shape import through its entry point on the offscreen platform: the options and
// frame-count dialogs answered through their windows, the frames read, checked and converted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

#include "editors/shapes/ShapeImport.h"
#include "editors/shapes/ShapeImportCropPreview.h"
#include "editors/shapes/ShapeImportDlg.h"
#include "mainwnd/dialogs/MovieFramesDlg.h"
#include "platform/ui/ScriptedUserInterface.h"

namespace
{
// Records, with each message, whether a progress dialog was on screen when it opened.
class CMessageOverProgressUi : public CScriptedUserInterface
{
public:
    void ShowMessage(const std::string& text, MessageIcon icon) override
    {
        bool progressShown = false;
        for (QWidget* window : QApplication::topLevelWidgets())
            progressShown = progressShown || (qobject_cast<QProgressDialog*>(window) && window->isVisible());
        m_progressShownAtMessage.push_back(progressShown);
        CScriptedUserInterface::ShowMessage(text, icon);
    }

    std::vector<bool> m_progressShownAtMessage;
};

void ClickInWindow(QWidget* widget, QPoint at)
{
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
}

void ClickOk(QDialog* dialog)
{
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ClickInWindow(ok, ok->rect().center());
}

class ShapeImportRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each modal dialog, once its window is on screen, is answered once.
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->property("answered").toBool() || !dialog->windowHandle() ||
                !dialog->windowHandle()->isExposed())
                return;
            dialog->setProperty("answered", true);
            if (auto* options = qobject_cast<CShapeImportDlg*>(dialog))
                m_answerOptions(*options);
            else if (qobject_cast<CMovieFramesDlg*>(dialog))
                ClickOk(dialog);
        });
        m_poll.start();
    }

    std::string Write(const QString& name, const QImage& picture)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(picture.save(path, "PNG")) << path.toStdString();
        return path.toStdString();
    }

    std::string WriteBroken(const QString& name)
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        return file.fileName().toStdString();
    }

    static QImage Filled(int width, int height, int grey)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(qRgb(grey, grey, grey));
        return picture;
    }

    CMessageOverProgressUi m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    QTemporaryDir m_dir;
    QTimer m_poll;
    // Resize at the size first offered, grey scale, no transparency.
    std::function<void(CShapeImportDlg&)> m_answerOptions = [](CShapeImportDlg& dialog) { ClickOk(&dialog); };
};

// Frame pixels of a grey frame, row by row.
std::uint8_t At(const CTexture& frame, int x, int y)
{
    return frame.m_pixels[static_cast<std::size_t>(y) * frame.m_bytesPerLine + x];
}
} // namespace

TEST_F(ShapeImportRunTest, ALaterPictureSmallerThanTheCropGivesWhatItHas)
{
    // 48 x 48, white where x and y are 16 or more, black elsewhere: the shape size offered is
    // 32 x 32, and a crop placed at the bottom right corner takes the white block exactly.
    QImage first = Filled(48, 48, 0);
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x)
            first.setPixel(x, y, qRgb(255, 255, 255));
    // 12 x 12, grey 40 on the left half and 200 on the right: wholly left of and above the crop.
    QImage second = Filled(12, 12, 40);
    for (int y = 0; y < 12; ++y)
        for (int x = 6; x < 12; ++x)
            second.setPixel(x, y, qRgb(200, 200, 200));
    CShapeImportRequest request;
    request.files = {Write("mix01.png", first), Write("mix02.png", second)};
    m_answerOptions = [](CShapeImportDlg& dialog) {
        // On the button's circle: the rest of its width takes no clicks.
        ClickInWindow(dialog.CropButton(), {8, dialog.CropButton()->height() / 2});
        ClickInWindow(dialog.Preview(), {250, 250});
        ClickOk(&dialog);
    };

    const auto frames = ImportShapeFrames(nullptr, request);

    ASSERT_TRUE(frames.has_value()) << (m_ui.Texts().empty() ? "" : m_ui.Texts().front());
    ASSERT_EQ(frames->size(), 2u);
    for (const auto& frame : *frames)
    {
        ASSERT_EQ(frame->m_width, 32);
        ASSERT_EQ(frame->m_height, 32);
    }
    const CTexture& white = *(*frames)[0];
    EXPECT_EQ(white.m_pixels, std::vector<std::uint8_t>(32 * 32, 255));
    // The whole smaller picture, enlarged: its halves stay apart.
    const CTexture& halves = *(*frames)[1];
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 6; ++x)
        {
            ASSERT_EQ(At(halves, x, y), 40) << x << ", " << y;
            ASSERT_EQ(At(halves, 31 - x, y), 200) << 31 - x << ", " << y;
        }
    }
    EXPECT_TRUE(m_ui.Texts().empty());
}

TEST_F(ShapeImportRunTest, AFrameThatFailsIsReportedWithTheProgressDialogClosed)
{
    CShapeImportRequest request;
    request.files = {Write("spark01.png", Filled(16, 16, 90)), WriteBroken("spark02.png")};

    EXPECT_FALSE(ImportShapeFrames(nullptr, request).has_value());

    ASSERT_EQ(m_ui.Texts().size(), 1u);
    EXPECT_THAT(m_ui.Texts()[0],
                ::testing::StartsWith("Error loading: " + request.files[1] + "\n\nNot a readable PNG file: "));
    EXPECT_EQ(m_ui.m_progressShownAtMessage, std::vector<bool>{false});
}

TEST_F(ShapeImportRunTest, FramesThatDoNotFitInTheMemoryLeftAreRefusedBeforeAnyIsRead)
{
    // Two grey 16 x 16 frames are estimated at 2 x 16 x 16 x 2 = 1024 bytes. The second file
    // does not load, so reading any frame would say so.
    CShapeImportRequest request;
    request.files = {Write("dot01.png", Filled(16, 16, 90)), WriteBroken("dot02.png")};
    request.availableMemory = [] { return std::optional<std::uint64_t>(1023); };

    EXPECT_FALSE(ImportShapeFrames(nullptr, request).has_value());
    ASSERT_EQ(m_ui.Texts().size(), 1u);
    EXPECT_EQ(m_ui.Texts()[0], "Not enough memory to import this shape.\n\nIts frames need 1 KB, and 0 KB are "
                               "available.\nChoose a smaller shape size or skip frames.");

    // With exactly enough the frames are read.
    request.files[1] = Write("dot02.png", Filled(16, 16, 90));
    request.availableMemory = [] { return std::optional<std::uint64_t>(1024); };
    const auto frames = ImportShapeFrames(nullptr, request);
    ASSERT_TRUE(frames.has_value());
    EXPECT_EQ(frames->size(), 2u);
    EXPECT_EQ(m_ui.Texts().size(), 1u);
}

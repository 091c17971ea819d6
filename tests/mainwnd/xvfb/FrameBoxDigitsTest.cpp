// The Playback bar's frame box as the screen shows it: every digit of the frame, up to the
// highest it holds, in both button sizes, with the keyboard in the box or elsewhere; and
// playback that ends at the last frame the box can show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "mainwnd/xvfb/ShownMainWindowTest.h"

namespace
{
// Inside the box's frame, where only its text and cursor draw.
constexpr int kFrameInset = 3;

// The left and right ends of the columns where the picture differs from its corner's colour; an
// empty pair (1, 0) when nothing does.
std::pair<int, int> InkColumns(const QImage& picture)
{
    const QRgb background = picture.pixel(0, 0);
    int left = picture.width();
    int right = -1;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (qGray(picture.pixel(x, y)) < qGray(background) - 64)
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < 0 ? std::make_pair(1, 0) : std::make_pair(left, right);
}

class FrameBoxDigitsTest : public CShownMainWindowTest
{
protected:
    QLineEdit* Box() const { return m_frame->FrameEdit(); }

    // The box's inside, read from the screen.
    QImage ShownInside() const
    {
        const QRect inside = Box()->rect().adjusted(kFrameInset, kFrameInset, -kFrameInset, -kFrameInset);
        const QPoint corner = Box()->mapToGlobal(inside.topLeft());
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, corner.x(), corner.y(), inside.width(), inside.height())
            .toImage();
    }

    // How wide the text's ink is when drawn with room to spare in the box's font and colours.
    int FullTextInkWidth(const QString& text) const
    {
        QImage picture(400, Box()->height(), QImage::Format_RGB32);
        picture.fill(Box()->palette().color(QPalette::Base));
        QPainter painter(&picture);
        painter.setFont(Box()->font());
        painter.setPen(Box()->palette().color(QPalette::Text));
        painter.drawText(picture.rect().adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        painter.end();
        const auto [left, right] = InkColumns(picture);
        return right - left + 1;
    }

    void Click(QWidget* widget)
    {
        QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, widget->mapTo(m_frame, widget->rect().center()));
    }
};

} // namespace

TEST_F(FrameBoxDigitsTest, TheBoxShowsEveryDigitOfTheFrameInBothButtonSizesFocusedOrNot)
{
    struct Case
    {
        int frame;
        const char* shown;
    };
    const Case cases[] = {{32766, "32767"}, {12344, "12345"}, {20007, "20008"}};
    // Wide enough for the three bars in one row with large buttons.
    m_frame->resize(1200, m_frame->height());
    for (const bool small : {true, false})
    {
        m_frame->OnButtonSize(small);
        // The bars are laid out again before the box is where a click finds it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_frame->childAt(Box()->mapTo(m_frame, Box()->rect().center())) == Box(); }, kWindowWaitMs));
        for (const Case& c : cases)
        {
            for (const bool focused : {false, true})
            {
                SCOPED_TRACE(::testing::Message() << c.shown << (small ? " small" : " large")
                                                  << (focused ? " focused" : " not focused"));
                m_frame->SetFrameNumber(c.frame);
                if (focused)
                {
                    Click(Box());
                    ASSERT_EQ(QApplication::focusWidget(), Box());
                    QTest::keyClick(m_frame->windowHandle(), Qt::Key_End);
                }
                else
                {
                    m_view->setFocus();
                    ASSERT_NE(QApplication::focusWidget(), Box());
                }
                ASSERT_EQ(Box()->text(), c.shown);
                const int expected = FullTextInkWidth(c.shown);
                // The text cursor may add a column at the text's end; a digit cut off takes many.
                int shownWidth = 0;
                const bool whole = QTest::qWaitFor(
                    [&] {
                        const auto [left, right] = InkColumns(ShownInside());
                        shownWidth = right - left + 1;
                        return shownWidth >= expected;
                    },
                    2000);
                EXPECT_TRUE(whole) << "the box shows " << shownWidth << " of " << expected << " pixels of the text";
            }
        }
    }
}

// Played from two frames before the last the box can show, playback ends there as Stop ends it:
// the box shows the last frame, Play is Play again and Next Frame is grey.
TEST_F(FrameBoxDigitsTest, PlaybackEndsAtTheLastFrameTheBoxCanShow)
{
    m_frame->SetFrameNumber(32764);
    ASSERT_EQ(Box()->text(), "32765");
    m_view->setFocus();
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(m_app.m_playing) << "Space does not play";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_app.m_playing; }, kWindowWaitMs))
        << "playback runs on past the last frame";
    EXPECT_EQ(Box()->text(), "32767");
    EXPECT_EQ(m_app.m_currentFrame, 32766);
    EXPECT_FALSE(m_frame->IsPlaybackRunning());
    EXPECT_FALSE(m_frame->NextFrameAction()->isEnabled());
    EXPECT_TRUE(m_frame->PlayAction()->isEnabled());
}

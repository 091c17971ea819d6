/*
 * Works out the frame box's width from its own font, margins and style. It measures the widest run
 * of one repeated digit as long as the highest frame's text, then adds the cursor and every
 * margin. The style then wraps that in its line-edit frame.
 */
#include "mainwnd/frame/FrameBoxWidth.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

#include "mainwnd/playback/FrameNumberText.h"

namespace
{
// A line edit keeps this much room left and right of its text inside the frame.
constexpr int kLineEditTextMargin = 2;
// The text cursor after the last digit.
constexpr int kCursorWidth = 1;
}

int FrameBoxWidth(const QLineEdit& box, int leastWidth)
{
    // The digit count is the length of the highest frame's text, so any lower frame fits as well.
    const int digits = static_cast<int>(TextFromFrame(kMaxFrameNumber).size());
    const QFontMetrics metrics = box.fontMetrics();
    int widestText = 0;
    // Each digit is measured repeated because digits may differ in advance in a proportional font;
    // the widest of the ten runs sets the width.
    for (char digit = '0'; digit <= '9'; ++digit)
        widestText = std::max(widestText, metrics.horizontalAdvance(QString(digits, QChar(digit))));
    const QMargins textMargins = box.textMargins();
    const QMargins contentsMargins = box.contentsMargins();
    const int contentWidth = widestText + kCursorWidth + 2 * kLineEditTextMargin + textMargins.left() +
                             textMargins.right() + contentsMargins.left() + contentsMargins.right();
    QStyleOptionFrame option;
    option.initFrom(&box);
    // A frameless box adds no frame width, and the sunken state asks the style for the frame an
    // ordinary line edit draws.
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QSize framed =
        box.style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contentWidth, metrics.height()), &box);
    // The caller's least width wins when the measured one is smaller.
    return std::max(leastWidth, framed.width());
}

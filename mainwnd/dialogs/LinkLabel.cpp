/*
 * A plain-text QLabel styled as a link, with its text colour picked by TextColor from the hover,
 * visited and unvisited states and set through the WindowText palette role. A left press followed
 * by a left release inside the label counts as a click. The click asks the shell to open the
 * target and marks the link visited only on success; on failure it beeps, warns and marks the link
 * not visited.
 */
#include "mainwnd/dialogs/LinkLabel.h"

#include <QApplication>
#include <QMouseEvent>

#include "platform/ui/Ui.h"

const char* const kLinkOpenFailedText =
    "Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename extension.";

CLinkLabel::CLinkLabel(const QString& text, const QString& url, QWidget* parent)
    : QLabel(text.isEmpty() ? url : text, parent),
      m_hoverColor(QApplication::palette().color(QPalette::Highlight)),
      m_url(url.isEmpty() ? text : url)
{
    // Plain text keeps any markup in the text from being rendered.
    setTextFormat(Qt::PlainText);
    QFont underlined = font();
    // m_underline is read only here, so changing it later leaves the font as it is.
    underlined.setUnderline(m_underline != 0);
    setFont(underlined);
    setCursor(m_linkCursor);
    setToolTip(m_url);
    ApplyColor();
    PositionWindow();
}

void CLinkLabel::SetURL(const QString& url)
{
    m_url = url;
    setToolTip(m_url);
    PositionWindow();
}

void CLinkLabel::SetVisited(bool visited)
{
    m_visited = visited ? 1 : 0;
    ApplyColor();
}

QColor CLinkLabel::TextColor() const
{
    // Hover takes precedence over the visited state.
    if (m_overControl)
        return m_hoverColor;
    return m_visited ? m_visitedColor : m_linkColor;
}

void CLinkLabel::ApplyColor()
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, TextColor());
    setPalette(colors);
}

void CLinkLabel::PositionWindow()
{
    if (!m_adjustToFit)
        return;
    // The label is fixed to the extent of its single-line text, so a layout cannot stretch it.
    setFixedSize(QFontMetrics(font()).size(Qt::TextSingleLine, text()));
}

void CLinkLabel::enterEvent(QEnterEvent* event)
{
    m_overControl = 1;
    ApplyColor();
    QLabel::enterEvent(event);
}

void CLinkLabel::leaveEvent(QEvent* event)
{
    m_overControl = 0;
    ApplyColor();
    QLabel::leaveEvent(event);
}

void CLinkLabel::mousePressEvent(QMouseEvent* event)
{
    // The release checks this flag, so a press that began elsewhere never opens the link.
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    // The result of GotoURL becomes the visited state, so a failed open also clears any earlier
    // visited colour.
    if (clicked)
        SetVisited(GotoURL());
    QLabel::mouseReleaseEvent(event);
}

bool CLinkLabel::GotoURL()
{
    if (CurrentUi().OpenWithShell(m_url.toStdString()))
        return true;
    QApplication::beep();
    CurrentUi().ShowMessage(kLinkOpenFailedText, MessageIcon::Warning);
    return false;
}

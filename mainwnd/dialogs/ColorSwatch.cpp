/*
 * Paints a fixed 48 by 24 box in one colour. Once ChooseOnClick has armed it, a left click
 * released inside the box opens a Choose Color dialog seeded with the current red, green and blue.
 * Only an OK result repaints the swatch and emits ColorChosen, so a cancelled dialog leaves the
 * colour and any listeners untouched.
 */
#include "mainwnd/dialogs/ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

#include "mainwnd/dialogs/ChooseColorDlg.h"

CColorSwatch::CColorSwatch(QWidget* parent) : QWidget(parent)
{
    setFixedSize(48, 24);
}

void CColorSwatch::SetColor(QRgb color)
{
    m_color = color;
    update();
}

void CColorSwatch::ChooseOnClick(std::function<bool(CChooseColorDlg&)> runDialog)
{
    m_choosesOnClick = true;
    m_runDialog = std::move(runDialog);
    setCursor(Qt::PointingHandCursor);
}

void CColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(m_color));
}

void CColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    // An unarmed swatch, another button, or a release dragged outside the box opens nothing.
    if (!m_choosesOnClick || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    CChooseColorDlg dialog(this);
    dialog.m_red = qRed(m_color);
    dialog.m_green = qGreen(m_color);
    dialog.m_blue = qBlue(m_color);
    // A runner given to ChooseOnClick replaces the modal exec; either way, true means OK.
    const bool ok = m_runDialog ? m_runDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (!ok)
        return;
    SetColor(qRgb(dialog.m_red, dialog.m_green, dialog.m_blue));
    emit ColorChosen(dialog.m_red, dialog.m_green, dialog.m_blue);
}

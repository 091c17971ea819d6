/*
 * A widget that paints RenderShapePreview of a frame it does not own, at its own size, on every
 * paint, so SetShownFrame and ToggleShowAlpha only store a value and call update(). The
 * right-click menu is built anew each time, takes its check from m_showAlpha at that moment, and
 * deletes itself when closed.
 */
#include "editors/shapes/ShapePreviewStatic.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "editors/shapes/ShapePreviewImage.h"

CShapePreviewStatic::CShapePreviewStatic(int showAlpha, QWidget* parent) : QWidget(parent), m_showAlpha(showAlpha)
{
}

void CShapePreviewStatic::SetShownFrame(const CTexture* frame)
{
    m_shownFrame = frame;
    update();
}

void CShapePreviewStatic::ToggleShowAlpha()
{
    // Any non-zero value counts as on and becomes 0; off becomes 1.
    m_showAlpha = m_showAlpha ? 0 : 1;
    update();
}

QMenu* CShapePreviewStatic::CreateContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QAction* showAlpha = menu->addAction(QStringLiteral("Show Alpha"));
    showAlpha->setObjectName(QStringLiteral("showAlphaAction"));
    showAlpha->setCheckable(true);
    showAlpha->setChecked(m_showAlpha != 0);
    connect(showAlpha, &QAction::triggered, this, &CShapePreviewStatic::ToggleShowAlpha);
    return menu;
}

void CShapePreviewStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, RenderShapePreview(m_shownFrame, size(), m_showAlpha != 0));
}

void CShapePreviewStatic::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

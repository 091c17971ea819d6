/*
 * Invalidates the pane and every widget inside it, at any depth.
 */
#include "mainwnd/frame/PreviewPaneRepaint.h"

#include <QWidget>

void RepaintPreviewPane(QWidget& pane)
{
    pane.update();
    for (QWidget* inside : pane.findChildren<QWidget*>())
        inside->update();
}

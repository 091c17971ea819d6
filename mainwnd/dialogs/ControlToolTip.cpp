/*
 * Hands each control its tool-tip text through Qt's own tool-tip support.
 */
#include "mainwnd/dialogs/ControlToolTip.h"

#include <QWidget>

void CControlToolTip::AddControlTool(QWidget& control, const QString& text)
{
    control.setToolTip(text);
}

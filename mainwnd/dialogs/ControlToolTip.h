#pragma once

// The tool tips of a page's controls: each control shows its text while the mouse rests on it.

#include <QString>

class QWidget;

class CControlToolTip
{
public:
    void AddControlTool(QWidget& control, const QString& text);
};

#pragma once

// The layout of the dialogs built around a 2-D picture preview: the preview at the top left, the
// controls in a column beside it, OK and Cancel below both.

#include <initializer_list>

class QDialog;
class QWidget;

// OK and Cancel run the dialog's own accept() and reject().
void LayOutPreviewDialog(QDialog& dialog, QWidget* preview, std::initializer_list<QWidget*> controls);

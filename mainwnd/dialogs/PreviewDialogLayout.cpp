/*
 * Builds the layout the preview dialogs share: the preview held at the top of a row, the given
 * controls stacked beside it, and OK and Cancel beneath both.
 */
#include "mainwnd/dialogs/PreviewDialogLayout.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

void LayOutPreviewDialog(QDialog& dialog, QWidget* preview, std::initializer_list<QWidget*> controls)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto* column = new QVBoxLayout;
    for (QWidget* control : controls)
        column->addWidget(control);
    // The stretch keeps the controls packed at the top when the preview is taller than they are.
    column->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(preview, 0, Qt::AlignTop);
    columns->addLayout(column);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
}

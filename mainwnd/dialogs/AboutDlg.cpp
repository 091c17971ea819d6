/*
 * Builds the about dialog: a bold name label at one and a half times the default point size, a
 * version label from the version macro, a credits label and an OK button, stacked in one vertical
 * layout; each widget has the dialog as parent, so the dialog deletes them.
 */
#include "mainwnd/dialogs/AboutDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "mainwnd/dialogs/ProgramVersion.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Sparvane"));
    m_name = new QLabel(QStringLiteral("Sparvane"), this);
    QFont nameFont = m_name->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.5);
    m_name->setFont(nameFont);
    m_version = new QLabel(QStringLiteral("Version ") + QStringLiteral(SPARVANE_VERSION), this);
    m_credits = new QLabel(QStringLiteral("Designs, previews and renders animated 2-D particle effects.\n\n"
                                          "Made by Corvath.\n"
                                          "Built on Qt, Mesa, ImageMagick and FFmpeg."),
                           this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    layout->addWidget(m_version);
    // The gap is one line of the version label's font.
    layout->addSpacing(m_version->fontMetrics().height());
    layout->addWidget(m_credits);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);
}

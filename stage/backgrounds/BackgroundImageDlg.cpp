/*
 * Builds the Background Image dialog from the layer's current settings and turns the dialog's
 * state back into a CBackgroundImageChoice. OK and Cancel end it in the usual way. Remove and
 * Replace first record their action and then accept, so the caller sees all three as an accepted
 * dialog and reads the action from Choice(). Start frames are shown counted from 1 and stored
 * counted from 0.
 */
#include "stage/backgrounds/BackgroundImageDlg.h"
#include "platform/ui/LimitedSpinBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

// The spin box counts project frames from 1.
constexpr int kFirstStartFrame = 1;
// The largest start frame the spin box offers, counted from 1.
constexpr int kLastStartFrame = 10000;

} // namespace

CBackgroundImageDlg::CBackgroundImageDlg(const CBackgroundImageSettings& current, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Background Image"));

    // The field is read-only because the path changes only through Replace.
    auto* currentEdit = new QLineEdit(QString::fromStdString(current.currentPath), this);
    currentEdit->setObjectName(QStringLiteral("currentEdit"));
    currentEdit->setReadOnly(true);
    auto* removeButton = new QPushButton(QStringLiteral("Remove"), this);
    removeButton->setObjectName(QStringLiteral("removeButton"));
    // Without auto-default, Enter presses OK rather than a focused Remove or Replace button.
    removeButton->setAutoDefault(false);
    auto* replaceButton = new QPushButton(QStringLiteral("Replace"), this);
    replaceButton->setObjectName(QStringLiteral("replaceButton"));
    replaceButton->setAutoDefault(false);

    m_startFrameSpin = new CLimitedSpinBox(kFirstStartFrame, kLastStartFrame, this);
    m_startFrameSpin->setObjectName(QStringLiteral("startFrameSpin"));
    // A stored start frame of 0 shows as 1.
    m_startFrameSpin->setValue(current.startFrame + 1);
    m_holdCheck = new QCheckBox(QStringLiteral("Hold last frame after sequence is finished"), this);
    m_holdCheck->setObjectName(QStringLiteral("holdCheck"));
    m_holdCheck->setChecked(current.holdLastImage);

    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(removeButton);
    fileButtons->addWidget(replaceButton);
    fileButtons->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Start at project frame:"), m_startFrameSpin);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Current image, sequence or AVI:"), this));
    layout->addWidget(currentEdit);
    layout->addLayout(fileButtons);
    layout->addLayout(form);
    layout->addWidget(m_holdCheck);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Remove and Replace end through EndWith, not reject, so the start frame and hold flag still
    // come back to the caller.
    connect(removeButton, &QPushButton::clicked, this, [this]() { EndWith(CBackgroundImageChoice::EAction::Remove); });
    connect(replaceButton, &QPushButton::clicked, this,
            [this]() { EndWith(CBackgroundImageChoice::EAction::Replace); });
}

// The action is recorded before accept(), so exec() returns Accepted with m_action already set.
void CBackgroundImageDlg::EndWith(CBackgroundImageChoice::EAction action)
{
    m_action = action;
    accept();
}

CBackgroundImageChoice CBackgroundImageDlg::Choice() const
{
    CBackgroundImageChoice choice;
    choice.action = m_action;
    // Converts back to counting from 0: a spin value of 1 becomes start frame 0.
    choice.startFrame = m_startFrameSpin->value() - 1;
    choice.holdLastImage = m_holdCheck->isChecked();
    return choice;
}

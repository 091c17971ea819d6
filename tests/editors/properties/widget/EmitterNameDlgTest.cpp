/*
 * Tests the emitter-name dialog by running it modally and driving it from inside its own event
 * loop. RunDialog queues a zero-delay timer before exec, so its callback runs once the dialog is
 * open. The callback finds the line edit by object name and hands it to each test, which reads or
 * changes it and then closes the dialog by clicking a standard button found through Button.
 * Together the tests check that m_name is loaded into the edit on open and copied back only on Ok.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "editors/properties/EmitterNameDlg.h"

namespace
{

// Runs the dialog; while it is open, `act` gets its name edit.
int RunDialog(CEmitterNameDlg& dialog, const std::function<void(QLineEdit&)>& act)
{
    // The zero-delay timer fires only after exec below has entered its event loop, so the dialog
    // is showing when act runs; act has to close the dialog, or exec does not return.
    QTimer::singleShot(0, &dialog, [&dialog, &act] {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("nameEdit"));
        if (!edit)
        {
            ADD_FAILURE() << "no name edit";
            // Rejecting lets exec return, so a missing edit fails the test instead of leaving it
            // waiting in the loop.
            dialog.reject();
            return;
        }
        act(*edit);
    });
    return dialog.exec();
}

QPushButton* Button(CEmitterNameDlg& dialog, QDialogButtonBox::StandardButton which)
{
    // Finds the dialog's button box by type, then the standard button with the given role inside
    // it.
    return dialog.findChild<QDialogButtonBox*>()->button(which);
}

} // namespace

TEST(EmitterNameDlg, OkReadsTheEditedNameBack)
{
    CEmitterNameDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Emitter Name"));
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), QStringLiteral("Emitter name in library"));
    // Set before exec, so the dialog can copy it into the edit when it opens.
    dialog.m_name = "Comet";
    QString shown;
    const int result = RunDialog(dialog, [&](QLineEdit& edit) {
        shown = edit.text();
        edit.setText(QStringLiteral("Comet tail"));
        Button(dialog, QDialogButtonBox::Ok)->click();
    });
    // The text was captured before the callback changed the edit, which shows that the name was
    // loaded on open.
    EXPECT_EQ(shown, QStringLiteral("Comet"));
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.m_name, "Comet tail");
}

TEST(EmitterNameDlg, CancelKeepsTheName)
{
    CEmitterNameDlg dialog;
    dialog.m_name = "Comet";
    const int result = RunDialog(dialog, [&](QLineEdit& edit) {
        // Clearing the edit first makes any copy-back visible: m_name stays "Comet" only if Cancel
        // discards the edit.
        edit.clear();
        Button(dialog, QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(dialog.m_name, "Comet");
}

TEST(EmitterNameDlg, AnEmptiedEditGivesAnEmptyName)
{
    CEmitterNameDlg dialog;
    dialog.m_name = "Comet";
    RunDialog(dialog, [&](QLineEdit& edit) {
        edit.clear();
        Button(dialog, QDialogButtonBox::Ok)->click();
    });
    // An emptied edit is copied back as it is; the old name is not kept.
    EXPECT_EQ(dialog.m_name, "");
}

/*
 * Checks how CQtUserInterface shows its message boxes and file dialogs, and what it returns from
 * them. Before each call, the test queues a zero-delay timer. The timer runs once the dialog's
 * modal loop starts taking events. It then finds the active modal widget, reads what the test
 * checks, and closes the dialog by a click, accept or reject. So WhenDialogOpens must be called
 * before the call that opens the dialog.
 */
#include "platform/ui/QtUserInterface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace
{
// Runs handle on the modal dialog that the next call opens.
template <typename Dialog>
void WhenDialogOpens(std::function<void(Dialog&)> handle)
{
    // The test runs no event loop of its own, so this fires only inside the modal loop of the
    // dialog that the next call opens.
    QTimer::singleShot(0, [handle] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        handle(*dialog);
    });
}

void ClickWhenBoxOpens(QMessageBox::StandardButton button, QString* title,
                       QMessageBox::Icon* icon)
{
    // The pointers are written inside the dialog's loop, before the asking call returns, so the
    // test reads them right after that call.
    WhenDialogOpens<QMessageBox>([=](QMessageBox& box) {
        *title = box.windowTitle();
        *icon = box.icon();
        ASSERT_NE(box.button(button), nullptr);
        box.button(button)->click();
    });
}

TEST(QtUserInterfaceTest, QuestionsReturnTheClickedButton)
{
    CQtUserInterface ui;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

    ClickWhenBoxOpens(QMessageBox::No, &title, &icon);
    EXPECT_EQ(ui.AskYesNo("Delete?"), Answer::No);
    EXPECT_EQ(title, "Sparvane");
    EXPECT_EQ(icon, QMessageBox::Question);

    ClickWhenBoxOpens(QMessageBox::Cancel, &title, &icon);
    EXPECT_EQ(ui.AskYesNoCancel("Save?", MessageIcon::Warning), Answer::Cancel);
    EXPECT_EQ(icon, QMessageBox::Warning);

    ClickWhenBoxOpens(QMessageBox::Ok, &title, &icon);
    EXPECT_EQ(ui.AskOkCancel("Go on?", MessageIcon::Stop), Answer::Ok);
    EXPECT_EQ(icon, QMessageBox::Critical);

    ClickWhenBoxOpens(QMessageBox::Ok, &title, &icon);
    ui.ShowMessage("Done.", MessageIcon::Information);
    EXPECT_EQ(icon, QMessageBox::Information);
}

TEST(QtUserInterfaceTest, SaveDialogAppendsTheFirstDefaultExtension)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CQtUserInterface ui;
    QStringList nameFilters;
    WhenDialogOpens<QFileDialog>([&](QFileDialog& dialog) {
        nameFilters = dialog.nameFilters();
        dialog.selectFile("picture");
        static_cast<QDialog&>(dialog).accept();
    });

    // The third field lists default extensions. "bmp" comes first, so the bare name "picture"
    // gains ".bmp".
    const auto chosen = ui.ChooseFileToSave(
        {"Save", "BMP files (*.BMP)|*.bmp|TGA files (*.TGA)|*.tga||", "bmp;tga|bmp|tga||",
         folder.path().toStdString()});

    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, folder.filePath("picture.bmp").toStdString());
    // The dialog's patterns come from the lowercase halves of each pair, not from the "*.BMP"
    // labels.
    EXPECT_EQ(nameFilters, QStringList({"BMP files (*.bmp)", "TGA files (*.tga)"}));
}

TEST(QtUserInterfaceTest, CancelledOpenDialogChoosesNothing)
{
    CQtUserInterface ui;
    WhenDialogOpens<QFileDialog>([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        dialog.reject();
    });
    EXPECT_EQ(ui.ChooseFileToOpen({"Open", "Libraries (*.sel)|*.sel||", "sel", ""}), std::nullopt);
}
} // namespace

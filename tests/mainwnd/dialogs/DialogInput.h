#pragma once

// Input to a shown top-level dialog through its window, as a user gives it: clicks aimed at a
// child widget's centre and keys typed into whatever has the focus.

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "support/WindowWaits.h"

class CDialogInput
{
public:
    explicit CDialogInput(QWidget& dialog) : m_dialog(dialog) {}

    // Shows the dialog and waits until it is the active window.
    void Show()
    {
        m_dialog.show();
        m_dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog, kWindowWaitMs));
    }

    QWindow* Window() const { return m_dialog.windowHandle(); }

    // The centre of `widget` in the dialog window's coordinates, once the layouts have settled.
    QPoint At(const QWidget& widget) const
    {
        QCoreApplication::processEvents();
        return widget.mapTo(&m_dialog, widget.rect().center());
    }

    void Click(const QWidget& widget) { QTest::mouseClick(Window(), Qt::LeftButton, {}, At(widget)); }

    // Clicks into `edit` (a spin box or an edit) and replaces its whole text by typing `text`.
    void TypeInto(QWidget& edit, const QString& text)
    {
        Click(edit);
        ASSERT_TRUE(edit.hasFocus());
        QTest::keyClick(Window(), Qt::Key_A, Qt::ControlModifier);
        for (QChar c : text)
            QTest::keyClick(Window(), c.toLatin1());
    }

    void Key(Qt::Key key) { QTest::keyClick(Window(), key); }

private:
    QWidget& m_dialog;
};

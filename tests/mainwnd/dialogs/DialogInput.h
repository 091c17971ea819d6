#pragma once

// Input to a shown top-level dialog through its window, as a user gives it: clicks aimed at a
// child widget's centre and keys typed into whatever has the focus.

#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>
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

    // A check box or radio button takes clicks on its mark and its text only, not on the rest of
    // its row: a click on one is aimed at its mark.
    void Click(const QWidget& widget)
    {
        QPoint point = At(widget);
        if (qobject_cast<const QCheckBox*>(&widget) || qobject_cast<const QRadioButton*>(&widget))
            point = widget.mapTo(&m_dialog, QPoint(widget.height() / 2, widget.height() / 2));
        QTest::mouseClick(Window(), Qt::LeftButton, {}, point);
    }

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

#pragma once

// Mnemonic letters of menus: within the entries of one menu (or of a menu bar) no two answer the
// same letter, else the letter only highlights the first of them.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMap>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

// Checks `entries` and, one by one, the entries of their sub-menus.
inline void ExpectUniqueMnemonics(const QString& where, const QList<QAction*>& entries)
{
    QMap<QString, QString> owners;
    for (const QAction* entry : entries)
    {
        const QString letter = QKeySequence::mnemonic(entry->text()).toString();
        if (!letter.isEmpty())
        {
            EXPECT_FALSE(owners.contains(letter)) << where.toStdString() << ": " << entry->text().toStdString()
                                                  << " and " << owners.value(letter).toStdString();
            owners.insert(letter, entry->text());
        }
        if (entry->menu())
            ExpectUniqueMnemonics(where + " > " + entry->text(), entry->menu()->actions());
    }
}

// Right-clicks `window` at `point` and checks the mnemonics of the popup menu that opens, as it
// is shown; then closes it. Gives the menu's entries as they read, empty when no menu opened.
inline QStringList RightClickAndCheckMnemonics(QWindow* window, QPoint point, const QString& where)
{
    QStringList entries;
    QTimer read;
    read.setSingleShot(true);
    QObject::connect(&read, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                entries << action->text();
        ExpectUniqueMnemonics(where, menu->actions());
        menu->close();
    });
    read.start(0);
    QTest::mouseClick(window, Qt::RightButton, {}, point);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << where.toStdString();
    EXPECT_FALSE(entries.isEmpty()) << where.toStdString() << ": no menu";
    return entries;
}

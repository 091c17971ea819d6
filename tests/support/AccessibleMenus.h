#pragma once

// What a screen reader finds of an open popup menu: the names of the menu items that it reaches
// from the application's accessible interface, walking down through the children only, beside
// the names the menu shows.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <string>

inline void CollectMenuItemNames(QAccessibleInterface* node, QStringList& names)
{
    for (int i = 0; node && i < node->childCount(); ++i)
    {
        QAccessibleInterface* child = node->child(i);
        if (child && child->role() == QAccessible::MenuItem)
            names << child->text(QAccessible::Name);
    }
}

// The items of `menu` as the application's accessible children lead to them, joined by "|";
// empty when no child of the application is the menu.
inline std::string MenuItemsReachedFromTheApplication(const QMenu& menu)
{
    QStringList names;
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; application && i < application->childCount(); ++i)
    {
        QAccessibleInterface* child = application->child(i);
        if (child && child->object() == &menu)
            CollectMenuItemNames(child, names);
    }
    return names.join('|').toStdString();
}

// The item names that `menu` shows, without their mnemonic marks, joined by "|".
inline std::string MenuItemNames(const QMenu& menu)
{
    QStringList names;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            names << QString(action->text()).remove('&');
    return names.join('|').toStdString();
}

// Right-clicks `window` at `point` and, while the menu that opens is shown, reads its items as the
// application's accessible tree gives them and as the menu shows them; then closes it.
inline void RightClickAndReadMenu(QWindow* window, QPoint point, std::string& reached, std::string& shown)
{
    QTimer read;
    read.setSingleShot(true);
    QObject::connect(&read, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        reached = MenuItemsReachedFromTheApplication(*menu);
        shown = MenuItemNames(*menu);
        menu->close();
    });
    read.start(0);
    QTest::mouseClick(window, Qt::RightButton, {}, point);
}

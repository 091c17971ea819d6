#include "platform/ui/AccessibleContextMenus.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace
{

// A menu opened from a menu bar or another menu is reached through the item that opens it. A
// context menu is a window of its own, and Qt's application interface leaves popup windows out
// of its children, so without this nothing leads to it.
bool IsContextMenu(const QMenu& menu)
{
    for (const QObject* opener : menu.menuAction()->associatedObjects())
        if (qobject_cast<const QMenu*>(opener) || qobject_cast<const QMenuBar*>(opener))
            return false;
    return true;
}

QList<QMenu*> OpenContextMenus()
{
    QList<QMenu*> menus;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(window); menu && menu->isVisible() && IsContextMenu(*menu))
            menus.append(menu);
    return menus;
}

// The application's windows, then its open context menus.
class CAccessibleApplication : public QAccessibleApplication
{
public:
    int childCount() const override
    {
        return QAccessibleApplication::childCount() + static_cast<int>(OpenContextMenus().size());
    }

    QAccessibleInterface* child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QList<QMenu*> menus = OpenContextMenus();
        return index - windows < menus.size() ? QAccessible::queryAccessibleInterface(menus[index - windows])
                                               : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int window = QAccessibleApplication::indexOfChild(child);
        if (window >= 0 || !child)
            return window;
        const auto menu = static_cast<int>(OpenContextMenus().indexOf(qobject_cast<QMenu*>(child->object())));
        return menu < 0 ? -1 : QAccessibleApplication::childCount() + menu;
    }
};

QAccessibleInterface* ApplicationInterface(const QString& className, QObject* object)
{
    if (object == qApp && className == QLatin1String("QApplication"))
        return new CAccessibleApplication;
    return nullptr;
}

} // namespace

void MakeContextMenusAccessible()
{
    QAccessible::installFactory(ApplicationInterface);
}

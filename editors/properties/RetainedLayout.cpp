#include "editors/properties/RetainedLayout.h"

#include <QLayout>
#include <QTabWidget>
#include <QWidget>

namespace
{
void KeepSpaceOf(QWidget& widget)
{
    QSizePolicy policy = widget.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget.setSizePolicy(policy);
    if (QLayout* inner = widget.layout())
        KeepSpaceOfHiddenWidgets(*inner);
    // A tab widget places its pages without a layout of its own.
    if (auto* tabs = qobject_cast<QTabWidget*>(&widget))
        for (int i = 0; i < tabs->count(); ++i)
            if (QLayout* pageLayout = tabs->widget(i)->layout())
                KeepSpaceOfHiddenWidgets(*pageLayout);
}
} // namespace

void KeepSpaceOfHiddenWidgets(QLayout& layout)
{
    for (int i = 0; i < layout.count(); ++i)
    {
        QLayoutItem* item = layout.itemAt(i);
        if (QWidget* widget = item->widget())
            KeepSpaceOf(*widget);
        else if (QLayout* inner = item->layout())
            KeepSpaceOfHiddenWidgets(*inner);
    }
    // A changed policy of a hidden widget leaves the sizes its layout has cached.
    layout.invalidate();
}

#include "platform/ui/GreyMenuEntries.h"

#include <QApplication>
#include <QProxyStyle>

namespace
{

class CGreyEntryMenuStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void LetGreyMenuEntriesBeHighlighted()
{
    if (dynamic_cast<CGreyEntryMenuStyle*>(QApplication::style()))
        return;
    // The proxy makes its own copy of the current style: the application deletes the one it
    // replaces.
    QApplication::setStyle(new CGreyEntryMenuStyle(QApplication::style()->name()));
}

#include "platform/ui/DialogTitleWidth.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QStyle>

namespace
{

// A window manager draws the title in bold beside the window's icon and up to three buttons,
// each about as wide as the bar is high, and leaves a margin on either side.
constexpr int kTitleBarButtonRoom = 5;

// The least width at which the window's title shows whole in its title bar.
int TitleBarWidth(const QWidget& window)
{
    QFont titleFont = window.font();
    titleFont.setBold(true);
    const int titleBarHeight = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + kTitleBarButtonRoom * titleBarHeight;
}

void FitToTitle(QDialog& dialog)
{
    const int least = TitleBarWidth(dialog);
    // The controls' own least width holds when it is the larger; it is left to the layout.
    if (dialog.minimumWidth() >= least || dialog.minimumSizeHint().width() >= least)
        return;
    dialog.setMinimumWidth(least);
    if (dialog.width() < least)
        dialog.resize(least, dialog.height());
}

class CDialogTitleWidth : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool shown = event->type() == QEvent::Show;
        const bool retitled = event->type() == QEvent::WindowTitleChange;
        if (shown || retitled)
        {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog != nullptr && dialog->isWindow() && (shown || dialog->isVisible()))
                FitToTitle(*dialog);
        }
        return false;
    }
};

} // namespace

void KeepDialogTitlesWhole()
{
    const QString name = QStringLiteral("dialogTitleWidth");
    if (qApp->findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    auto* rule = new CDialogTitleWidth(qApp);
    rule->setObjectName(name);
    qApp->installEventFilter(rule);
}

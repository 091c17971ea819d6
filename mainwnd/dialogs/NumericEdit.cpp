#include "mainwnd/dialogs/NumericEdit.h"

#include <QKeyEvent>

#include "platform/ui/WholeNumberText.h"

namespace
{

bool IsNumberPart(QChar ch)
{
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char(' ') || ch == QLatin1Char('-') ||
           ch == QLatin1Char('.');
}

} // namespace

bool IsNumericEditCharacter(QChar ch)
{
    const bool printableAscii = ch.unicode() >= 0x20 && ch.unicode() <= 0x7E;
    return !printableAscii || IsNumberPart(ch);
}

QValidator::State CNumericValidator::validate(QString& input, int&) const
{
    for (QChar ch : input)
    {
        if (!IsNumberPart(ch))
            return Invalid;
    }
    return ReadWholeNumber(input) ? Acceptable : Intermediate;
}

CNumericEdit::CNumericEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new CNumericValidator(this));
}

void CNumericEdit::keyPressEvent(QKeyEvent* event)
{
    // Shortcuts such as Ctrl+C are no typed characters.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString typed = event->text();
    if (!shortcut && typed.size() == 1 && !IsNumericEditCharacter(typed.front()))
    {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

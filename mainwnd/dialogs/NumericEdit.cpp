#include "mainwnd/dialogs/NumericEdit.h"

#include <QKeyEvent>
#include <algorithm>
#include <climits>

namespace
{

bool IsAsciiDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

bool IsNumberPart(QChar ch)
{
    return IsAsciiDigit(ch) || ch == QLatin1Char(' ') || ch == QLatin1Char('-');
}

} // namespace

bool IsNumericEditCharacter(QChar ch)
{
    const bool printableAscii = ch.unicode() >= 0x20 && ch.unicode() <= 0x7E;
    return !printableAscii || IsNumberPart(ch);
}

std::optional<int> ReadEditNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    const bool negative = trimmed.startsWith(QLatin1Char('-'));
    const QStringView digits = QStringView(trimmed).mid(negative ? 1 : 0);
    if (digits.isEmpty())
        return std::nullopt;
    long long magnitude = 0;
    for (QChar ch : digits)
    {
        if (!IsAsciiDigit(ch))
            return std::nullopt;
        magnitude = std::min(magnitude * 10 + (ch.unicode() - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    const long long value = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp(value, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

QValidator::State CNumericValidator::validate(QString& input, int&) const
{
    for (QChar ch : input)
    {
        if (!IsNumberPart(ch))
            return Invalid;
    }
    return ReadEditNumber(input) ? Acceptable : Intermediate;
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

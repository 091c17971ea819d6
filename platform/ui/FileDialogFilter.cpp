/*
 * Splits the filter at '|' into description and pattern pairs and builds one Qt name filter from
 * each pair: the description loses its own pattern list, and the patterns from the pattern field
 * are listed after it, separated by spaces.
 */
#include "platform/ui/FileDialogFilter.h"

namespace
{
// The description without a trailing "(...)" that lists patterns, which the caller rebuilds.
QString DescriptionWithoutPatterns(const QString& description)
{
    const QString trimmed = description.trimmed();
    const qsizetype open = trimmed.lastIndexOf(u'(');
    // Only a closing group that holds a '*' counts as a pattern list, so "Text (UTF-8)" keeps its
    // parentheses.
    if (!trimmed.endsWith(u')') || open < 0 || !trimmed.mid(open).contains(u'*'))
        return trimmed;
    return trimmed.left(open).trimmed();
}

QStringList QtPatterns(const QString& patternField)
{
    QStringList patterns;
    for (const QString& pattern : patternField.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (trimmed.isEmpty())
            continue;
        patterns << (trimmed == u"*.*" ? QStringLiteral("*") : trimmed);
    }
    return patterns;
}
} // namespace

QStringList ToQtNameFilters(const std::string& filter)
{
    const QStringList fields = QString::fromStdString(filter).split(u'|');
    QStringList nameFilters;
    // A last field without a partner is ignored, and the empty field after "||" stops the loop.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].trimmed().isEmpty())
            break;
        const QStringList patterns = QtPatterns(fields[i + 1]);
        if (patterns.isEmpty())
            continue;
        const QString description = DescriptionWithoutPatterns(fields[i]);
        nameFilters << (description.isEmpty() ? QString() : description + u' ') + u'('
                           + patterns.join(u' ') + u')';
    }
    return nameFilters;
}

/*
 * Finds the siblings of a numbered file by scanning its folder once and keeping the names that
 * match its stem, its count of digits and its extension.
 */
#include "editors/shapes/ShapeSequence.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace
{
bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

std::vector<std::string> FindImageSequence(const std::string& path)
{
    const QFileInfo file(QString::fromStdString(path));
    const QString base = file.completeBaseName();
    const QString extension = file.suffix();
    qsizetype digits = 0;
    // Counts digits from the end: "spark07" gives 2 and the stem "spark", while "spark" gives 0.
    while (digits < base.size() && IsAsciiDigit(base.at(base.size() - 1 - digits)))
        ++digits;
    if (digits == 0)
        return {};
    const QString stem = base.left(base.size() - digits);

    std::vector<std::string> sequence;
    const QDir folder = file.absoluteDir();
    for (const QFileInfo& candidate : folder.entryInfoList(QDir::Files | QDir::Hidden))
    {
        const QString name = candidate.completeBaseName();
        // The equal length fixes the count of digits, so spark7 and spark007 never join spark07;
        // the stem comparison is case-sensitive.
        if (name.size() != base.size() || !name.startsWith(stem) ||
            candidate.suffix().compare(extension, Qt::CaseInsensitive) != 0)
            continue;
        const bool numbered = std::all_of(name.cbegin() + stem.size(), name.cend(), IsAsciiDigit);
        if (numbered)
            sequence.push_back(candidate.absoluteFilePath().toStdString());
    }
    // Because the digits have equal width, byte order is also numeric order.
    std::sort(sequence.begin(), sequence.end());
    return sequence;
}

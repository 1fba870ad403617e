/*
 * Keeps the list in the numbered keys File1 to File4 under "Recent File List"; Add rewrites every
 * key from what Load returns.
 */
#include "RecentFiles.h"

#include <QSettings>

namespace {

QString Key(int i)
{
    return QStringLiteral("Recent File List/File%1").arg(i + 1);
}

}  // namespace

namespace RecentFiles {

QStringList Load()
{
    QSettings settings(QStringLiteral("Quenmoor"), QStringLiteral("Dorvane"));
    QStringList list;
    for (int i = 0; i < kSize; ++i) {
        const QString path = settings.value(Key(i)).toString();
        // Empty or missing keys are skipped, so gaps close up.
        if (!path.isEmpty())
            list << path;
    }
    return list;
}

void Add(const QString& path)
{
    QStringList list = Load();
    // Removing before prepending moves a repeated path to the front: adding c to a, b, c, d gives
    // c, a, b, d.
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > kSize)
        list.removeLast();
    QSettings settings(QStringLiteral("Quenmoor"), QStringLiteral("Dorvane"));
    for (int i = 0; i < kSize; ++i) {
        if (i < list.size())
            settings.setValue(Key(i), list[i]);
        else
            settings.remove(Key(i));
    }
}

}  // namespace RecentFiles

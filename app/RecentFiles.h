// The recent-file list: four entries, newest first, kept in the settings of
// organisation "Quenmoor", application "Dorvane". No menu shows it.
#pragma once

#include <QStringList>

namespace RecentFiles {

constexpr int kSize = 4;

QStringList Load();
void Add(const QString& path);

}  // namespace RecentFiles

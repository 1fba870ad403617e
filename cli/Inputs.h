// Turns the FILE and DIR arguments into the list of images to read, in order:
// files as given, folders as their image files sorted by name (with their
// subfolders, sorted too, when recursing).
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct InputItem {
    QString path;
    QString error;      // set when the argument gives nothing to read
};

std::vector<InputItem> ExpandInputs(const QStringList& arguments, bool recursive);

// Turns the FILE and DIR arguments into the list of images to read, in order:
// files as given, folders as their image files sorted by name (with their
// subfolders, sorted too, when recursing). Paths are kept as the bytes the
// system gives: a name that is not valid UTF-8 is read like any other.
#pragma once

#include <QString>

#include <string>
#include <vector>

struct InputItem {
    std::string path;   // as the system spells it; "-" is standard input
    QString error;      // set when the argument gives nothing to read (a failure of its own)
};


std::vector<InputItem> ExpandInputs(const std::vector<std::string>& arguments, bool recursive);

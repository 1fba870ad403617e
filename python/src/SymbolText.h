// A decoded symbol's bytes as Unicode text (UTF-8). The engine's text holds
// the message bytes; after an ECI it also holds the designators as "\NNNNNN"
// with every backslash of the message doubled. Bytes are read as ISO 8859-1
// until an ECI says otherwise.
#pragma once

#include <string>

namespace dorvane::python {

// fnc1: the record's GetFNC1() (4 and above: the text carries ECI designators).
std::string SymbolTextUtf8(const std::string& engineText, int fnc1);

}  // namespace dorvane::python

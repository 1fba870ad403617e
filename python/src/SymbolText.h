// A decoded symbol's bytes as Unicode text (UTF-8). The engine's text holds
// the message bytes; after an ECI it also holds the designators as "\NNNNNN"
// with every backslash of the message doubled. Bytes are read as ISO 8859-1
// until an ECI says otherwise.
#pragma once

#include <string>

namespace dorvane::python {

// The symbology identifier the engine puts in front of the text ("]d2" for
// FNC1 in first position, "]d4" with an ECI...), or empty when there is none.
// fnc1: the record's GetFNC1().
std::string SymbologyIdentifier(const std::string& engineText, int fnc1);

// The message as UTF-8: without the symbology identifier and the ECI
// designators, each stretch in the character set its ECI announces.
std::string SymbolTextUtf8(const std::string& engineText, int fnc1);

}  // namespace dorvane::python

// The engine's decoded text as UTF-8.
//
// The engine hands back the symbol's bytes as they were encoded, with two
// conventions of its own:
//   - a symbology identifier "]dN" in front when the symbol carries FNC1 in
//     its first or second position (N = 2, 3) or an ECI (N = 4, 5, 6; 5 and 6
//     with FNC1 as for 2 and 3);
//   - under ECI (N >= 4), every backslash of the data doubled and each ECI
//     designator written as a backslash and six digits ("\000026").
//
// Bytes are ISO 8859-1 until an ECI says otherwise; each ECI segment is
// converted from its own character set with glibc's iconv. Bytes that are not
// valid in their character set become U+FFFD, as do the bytes of an ECI whose
// character set is unknown (its designator is kept in the text so the reader
// sees why). The ECI designators themselves are consumed and the identifier
// is given as the same message without ECI would carry it: "]d4" is dropped,
// "]d5" becomes "]d2" and "]d6" becomes "]d3". "]d2" and "]d3" stay.
// Control characters (GS, RS, EOT, line breaks ...) are kept as they are.
#pragma once

#include <string>
#include <string_view>

namespace dorvane {

// text: the engine's text (GetText, GetTextLen bytes); fnc1: the read's
// GetFNC1() (-1 none, 2 or 3 FNC1, 4 to 6 ECI in use). The identifier prefix
// is taken as present when the text starts with "]d" and that digit (a later
// symbol of a structured-append set carries none).
std::string ToUtf8(std::string_view text, int fnc1);

// The same where the read's FNC1 value is not at hand: ECI is taken as in use
// when the text starts with "]d4", "]d5" or "]d6".
std::string ToUtf8(std::string_view text);

// The message alone, as ToUtf8 gives it but without any symbology identifier
// (for outputs that carry the identifier in a field of its own).
std::string MessageToUtf8(std::string_view text, int fnc1);

// The symbology identifier at the front of the text as the engine wrote it
// ("]d2" ... "]d6"), empty when the read's modifier says there is none.
std::string SymbologyIdentifier(std::string_view text, int fnc1);

// Bytes taken as ISO 8859-1 (file names that are not UTF-8, for example).
std::string Latin1ToUtf8(std::string_view bytes);

// The character set glibc's iconv knows an ECI by, or nullptr when the ECI
// names no character set this reader knows.
const char* EciCharset(int eci);

}  // namespace dorvane

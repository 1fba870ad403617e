// A decoded text as UTF-8. The reader hands over the symbol's bytes in the
// transmitted form: a symbology identifier "]dN" in front when FNC1 or ECI is
// in use, and under ECI every backslash doubled and each switch of character
// set written as a backslash and six digits. The bytes of a symbol without
// ECI are ISO 8859-1, Data Matrix's default character set.
#pragma once

#include <string>

namespace dorvane {

// The symbology identifier at the front of the text ("]d2"), empty when the
// reader wrote none. fnc1 is the read's modifier (CcDMCode::GetFNC1, -1 none).
std::string SymbologyIdentifier(const std::string& bytes, int fnc1);

// The message as UTF-8, without the symbology identifier: each ECI segment
// converted from its character set (glibc iconv), the escaped backslashes
// single again. Bytes a character set does not define become U+FFFD; the
// segments of an ECI with no known character set are taken as ISO 8859-1.
std::string ToUtf8(const std::string& bytes, int fnc1 = -1);

// The iconv name of an ECI's character set, empty when it has none.
std::string EciCharset(int eci);

}  // namespace dorvane

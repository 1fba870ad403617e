// How a decoded text is printed on dmread's plain output: one line of UTF-8
// per image, whatever the text holds.
#pragma once

#include <string>

namespace dorvane {

// The text (UTF-8, as ToUtf8 gives it) with every control character made
// visible: the C0 controls and DEL become their Unicode control pictures
// (GS as U+241D, RS as U+241E, EOT as U+2404, a line feed as U+240A ...),
// so that the separators of a GS1 or ISO 15434 message can be seen and no
// symbol can move the cursor or send the terminal an escape sequence; the C1
// controls (U+0080 to U+009F), which have no pictures, become U+FFFD. The
// tab stays a tab.
std::string PrintableLine(const std::string& utf8);

}  // namespace dorvane

// File names and messages as dmread prints them. A name is a string of
// bytes; most are UTF-8, but a name written under another character set
// (ISO 8859-1 "r\xe9sum\xe9.png") is a file like any other and must be named
// clearly, and a name (or a message that quotes a file's bytes) may hold
// control characters that must not reach a terminal.
#pragma once

#include <string>
#include <string_view>

namespace dorvane {

bool IsValidUtf8(std::string_view bytes);

// The name for a line of plain output or a message: valid UTF-8 as it is,
// but every byte that is not (and every control character: line breaks,
// ESC, the C1 range) written as \xNN, and the backslash of a literal "\x" as
// \x5c, so that two different names never print alike and each stays on its
// line.
std::string PrintableName(const std::string& bytes);

}  // namespace dorvane

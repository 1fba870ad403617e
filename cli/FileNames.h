// File names as dmread prints them. A name is a string of bytes; most are
// UTF-8, but a name written under another character set (ISO 8859-1
// "r\xe9sum\xe9.png") is a file like any other and must be named clearly.
#pragma once

#include <string>
#include <string_view>

bool IsValidUtf8(std::string_view bytes);

// The name for a line of plain output or a message: valid UTF-8 as it is,
// otherwise every byte outside it (and every backslash, so that the form can
// be read back) written as \xNN.
std::string PrintableName(const std::string& bytes);

// GS1 element strings in their human-readable form. A GS1 Data Matrix symbol
// (symbology identifier "]d2") holds application identifiers (AIs) and their
// values back to back: "0109506000134352" "17201231" "10ABC123", a value of
// variable length ended by FNC1 (the group separator, 0x1D, in the decoded
// text) unless it is the last. People read them with each AI in brackets:
// "(01)09506000134352(17)201231(10)ABC123".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dorvane {

// The digits of the AI at the front of an element string (2, 3 or 4, by its
// first two digits), or 0 when no AI starts with them.
int Gs1AiLength(std::string_view data);

// The human-readable text of a GS1 message (the decoded text without its
// symbology identifier, group separators included). Absent when the data do
// not split into AIs and values: an AI that does not exist, a value of fixed
// length cut short or not all digits, an empty value, or no data at all.
std::optional<std::string> Gs1HumanReadable(std::string_view message);

}  // namespace dorvane

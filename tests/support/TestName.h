// A parameterised test's name as GoogleTest accepts it: letters and digits
// kept, every other character an underscore.
#pragma once

#include <cctype>
#include <string>

namespace dmtest {

inline std::string TestName(std::string text)
{
    for (char& ch : text)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return text;
}

}  // namespace dmtest

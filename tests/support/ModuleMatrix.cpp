/*
 * Renders a module matrix as text, reserving one extra character per row for its newline.
 */
#include "ModuleMatrix.h"

namespace dmtest {

std::string ToText(const ModuleMatrix& matrix)
{
    std::string text;
    text.reserve(static_cast<size_t>(matrix.rows) * static_cast<size_t>(matrix.columns + 1));
    for (int r = 0; r < matrix.rows; ++r) {
        for (int c = 0; c < matrix.columns; ++c)
            text += matrix.At(r, c) ? '#' : '.';
        text += '\n';
    }
    return text;
}

}  // namespace dmtest

// File dialog filters.
#pragma once

#include <QString>

// Image files: first "All Image Files" with every readable pattern, then one
// entry per readable format, "Description (patterns)".
QString ImageFileFilter();

// The types offered when saving the batch results.
QString ResultsFileFilter();

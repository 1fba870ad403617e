// Converts a stored picture into a QImage for painting. The stored picture
// keeps its depth for the reader; painting needs a top-down Qt format.
#pragma once

#include <QImage>

#include "DibImage.h"

QImage DibToQImage(const dorvane::DibImage& image);

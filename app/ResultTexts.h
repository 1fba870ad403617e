// Texts the program shows for a read.
#pragma once

#include <QString>

#include "DMTypes.h"

// The size, module size, angle and error lines of the result dialog, and two
// structured-append lines when the symbol carries a file id above 0.
// Module sizes come in thousandths of a pixel and are rounded to whole
// pixels; the angle comes in radians and is shown in degrees.
QString ReadInfoText(CSize size, CSize moduleSize, double angle, int errorCount, int position,
                     int total, int fileId);

// The read time in seconds with six decimals: "0.012345 s".
QString ReadTimeText(double seconds);

// The decoded text as shown: its characters, ISO 8859-1 unless an ECI names
// another character set (TextCharset.h); length bytes of the engine's text,
// fnc1 the read's GetFNC1().
QString DecodedText(const char* text, int length, int fnc1);

// "Load image failed:" with the result code in hexadecimal and its text.
QString LoadFailedText(int result);

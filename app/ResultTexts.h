// Texts the program shows for a read.
#pragma once

#include <QString>

#include "DMTypes.h"
#include "Symbol.h"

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

// The code size as the result dialog names it: columns x rows, as the
// engine's size gives them, for the ECC200 sizes; the rectangular extension
// sizes (DMRE) by their names, rows x columns (8x48, not 48x8).
CSize ShownCodeSize(int rows, int columns);

// The result dialog's texts for a read: the status report, the decoded text
// and the size, module size, angle and error lines. A read of one symbol
// shows them as the program always did; several symbols give one entry each
// (their texts one per line, their lines one block each); a failed read
// names no size and no module size it did not find.
struct ReadTexts {
    QString status;
    QString text;
    QString info;
};
ReadTexts ReadTextsFor(const dorvane::ReadResult& result);

// Umbrella header of the Dorvane reader engine: everything a caller needs to
// read a Data Matrix ECC200 symbol from a pixel buffer.
//
//   CDib image;   image.Attach(bits, width, height, pitch, bitsPerPixel);
//   CcDMCode code; code.Initialise(1); code.SetAutoSize();
//   CcDMRead reader;
//   if (reader.Read(&image, &code) & 1) use(code.GetText(), code.GetTextLen());
#pragma once

#include "C2DArray.h"
#include "CDib.h"
#include "CcDMCode.h"
#include "CcDMRead.h"
#include "DMTypes.h"
#include "StatusCodes.h"

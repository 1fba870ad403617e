/*
 * Packs the picture at the requested depth, points a CDib at those pixels over their whole area,
 * sets effort, strictness, size and a zero timeout on the code, then runs Read or ReadAll.
 */
#include "ReadScene.h"

namespace readtest {

SceneRead ReadScene(const dmtest::GreyImage& image, const ReadSettings& settings, bool all)
{
    dmtest::PixelBuffer pixels = dmtest::PackPixels(image, settings.bitsPerPixel, dmtest::RowOrder::TopDown);
    CDib dib;
    pixels.AttachTo(dib);
    dib.SetRoi({0, 0, pixels.width, pixels.height});
    CcDMCode code;
    code.SetEffort(settings.effort);
    code.SetStrict(settings.strict ? 1 : 0);
    if (settings.rows > 0)
        code.SetSize(settings.rows, settings.columns);
    else
        code.SetAutoSize();
    code.SetTimeout(0);
    CcDMRead reader;
    SceneRead out;
    std::vector<std::unique_ptr<CcDMCode>> symbols;
    out.flags = all ? reader.ReadAll(&dib, &code, symbols) : reader.Read(&dib, &code);
    // Bit 1 of the flags marks a decoded text; without it text stays empty, while texts still
    // holds whatever ReadAll returned.
    if (out.flags & 1)
        out.text.assign(code.GetText(), static_cast<size_t>(code.GetTextLen()));
    for (const auto& s : symbols)
        out.texts.emplace_back(s->GetText(), static_cast<size_t>(s->GetTextLen()));
    return out;
}

}  // namespace readtest

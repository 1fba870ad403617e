/*
 * Builds the result dialog's texts. ReadTextsFor walks the symbols and makes, for each, a decoded
 * text through DecodedText and an info block through ReadInfoText, with its size from
 * ShownCodeSize. The other helpers format a load failure and the read time.
 */
#include "ResultTexts.h"

#include <QStringList>

#include <string_view>

#include "TextCharset.h"

namespace {

// Whole pixels from thousandths, rounded half up for the positive pitches
// the engine reports (the division truncates toward zero).
int WholePixels(int thousandths)
{
    // 1500 thousandths give 2 pixels, 1499 give 1.
    return (thousandths + 500) / 1000;
}

// The system's texts for the result codes the loader gives.
QString ResultCodeText(unsigned code)
{
    switch (code) {
    case 0x80004005u:
        return QStringLiteral("Unspecified error");
    case 0x8007000Eu:
        return QStringLiteral("Not enough memory resources are available to complete this operation.");
    default:
        // Codes in this range are numbered from its start: 0x80040205 gives "IDispatch error #5".
        if (code >= 0x80040200u && code <= 0x8004FFFFu)
            return QString::asprintf("IDispatch error #%d", int(code - 0x80040200u));
        return QString::asprintf("Unknown error 0x%0lX", static_cast<unsigned long>(code));
    }
}

}  // namespace

QString ReadInfoText(CSize size, CSize moduleSize, double angle, int errorCount, int position,
                     int total, int fileId)
{
    QString info = QString::asprintf("Code size %dx%d\nModule size %dx%d\nAngle %0.1f\nError count %d",
                                     size.cx, size.cy, WholePixels(moduleSize.cx),
                                     WholePixels(moduleSize.cy), angle * 57.29578, errorCount);
    if (fileId > 0)
        info += QString::asprintf("\nStructured Append symbol %d of %d\nFile ID %d", position,
                                  total, fileId);
    return info;
}

QString ReadTimeText(double seconds)
{
    return QString::asprintf("%f s", seconds);
}

QString DecodedText(const char* text, int length, int fnc1)
{
    if (!text || length <= 0)
        return QString();
    return QString::fromStdString(dorvane::ToUtf8(std::string_view(text, size_t(length)), fnc1));
}

QString LoadFailedText(int result)
{
    // Reinterpreting the int as unsigned makes a negative result print as eight hex digits and
    // match the codes above.
    const unsigned code = static_cast<unsigned>(result);
    return QString::asprintf("Load image failed:\n%x - ", code) + ResultCodeText(code);
}

CSize ShownCodeSize(int rows, int columns)
{
    // The ECC200 rectangles; every other rectangle is an extension size.
    static constexpr int kRectangles[][2] = {{8, 18}, {8, 32}, {12, 26}, {12, 36}, {16, 36}, {16, 48}};
    // Squares and the six listed rectangles give columns x rows: rows 8 with columns 18 gives
    // 18x8. Other sizes keep rows first: rows 8 with columns 48 gives 8x48.
    if (rows == columns)
        return {columns, rows};
    for (const auto& r : kRectangles)
        if (rows == r[0] && columns == r[1])
            return {columns, rows};
    return {rows, columns};
}

ReadTexts ReadTextsFor(const dorvane::ReadResult& result)
{
    ReadTexts out;
    if (result.symbols.empty()) {
        // A failed read shows its report, or its failure text when the report is empty. Its info
        // keeps the error count but has zero sizes and angle.
        out.status = QString::fromStdString(result.report.empty() ? result.failure : result.report);
        out.info = ReadInfoText(CSize{0, 0}, CSize{0, 0}, 0.0, result.figures.errorCount, 0, 0, 0);
        return out;
    }
    out.status = QString::fromStdString(result.symbols.front().report);
    QStringList texts;
    QStringList infos;
    for (const dorvane::Symbol& s : result.symbols) {
        texts << DecodedText(s.bytes.data(), int(s.bytes.size()), s.fnc1);
        const dorvane::StructuredAppend sa = s.structuredAppend.value_or(dorvane::StructuredAppend{});
        infos << ReadInfoText(ShownCodeSize(s.rows, s.columns), CSize{s.figures.moduleSizeX, s.figures.moduleSizeY},
                              s.figures.angle, s.errorCount, sa.position, sa.total, sa.fileId);
    }
    out.text = texts.join(u'\n');
    out.info = infos.join(QStringLiteral("\n\n"));
    return out;
}

#include "JsonReport.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "FileNames.h"
#include "TextCharset.h"

using nlohmann::json;

namespace {

// Full-precision doubles read badly in a report.
double Round(double v, double scale)
{
    // Rounds to the nearest 1/scale: with scale 1e3, 1.23456 gives 1.235.
    return std::round(v * scale) / scale;
}

double Round3(double v)
{
    return Round(v, 1e3);
}

}  // namespace

std::string JsonText(const std::string& bytes)
{
    return json(dorvane::Latin1ToUtf8(bytes)).dump(-1, ' ', true);
}

std::string Base64(const std::string& bytes)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Each whole group of three bytes gives four digits. The loop stops with zero, one or two
    // bytes left: "ab" skips it and leaves two.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8
                           | static_cast<unsigned char>(bytes[i + 2]);
        out += {kDigits[v >> 18], kDigits[v >> 12 & 63], kDigits[v >> 6 & 63], kDigits[v & 63]};
    }
    // One leftover byte gives two digits and "==", and two give three digits and "=": "ab" (v =
    // 0x616200) becomes YWI=. Empty input gives an empty string.
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += {kDigits[v >> 18], kDigits[v >> 12 & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += {kDigits[v >> 18], kDigits[v >> 12 & 63], kDigits[v >> 6 & 63], '='};
    }
    return out;
}

std::string JsonRecord(const ReadOutcome& o, const std::string& fileName)
{
    json j;
    j["file"] = fileName;
    // A name that is not UTF-8 loses bytes in "file": its exact bytes go beside it.
    if (!IsValidUtf8(fileName))
        j["file_base64"] = Base64(fileName);
    // An image that was not loaded gets only its name and the reason.
    if (!o.loaded) {
        j["error"] = o.loadError.toStdString();
        return j.dump(-1, ' ', true, json::error_handler_t::replace);
    }
    j["decoded"] = o.decoded;
    // Verified is true only for a read that counts, whatever the engine left in the record.
    j["verified"] = o.decoded && o.verified;
    // The message in its character set; the bytes as the symbol holds them,
    // symbology identifier and ECI designators included, in base64.
    j["text"] = o.decoded ? dorvane::MessageToUtf8(o.text, o.fnc1) : std::string();
    j["text_base64"] = Base64(o.decoded ? o.text : std::string());
    if (const std::string id = dorvane::SymbologyIdentifier(o.text, o.fnc1); o.decoded && !id.empty())
        j["symbology_identifier"] = id;
    if (!o.refusal.empty())
        j["refusal"] = o.refusal;
    j["status"] = o.status;
    j["report"] = o.report;
    j["progress"] = o.progress;
    j["flags"] = o.flags;
    j["attempt"] = o.attempt;
    j["attempts"] = o.attempts;
    j["image"] = {{"width", o.width}, {"height", o.height}, {"bits_per_pixel", o.bitsPerPixel}, {"zoom", o.zoom}, {"margin", o.margin}};
    j["size"] = {{"rows", o.symbolSize.cy}, {"columns", o.symbolSize.cx}};
    json corners = json::array();
    for (const CPoint& p : o.corners)
        corners.push_back({p.x, p.y});
    j["corners"] = corners;
    // Radians to degrees, acos(-1) being pi: 0.5 gives 28.648.
    j["angle"] = Round3(o.angle * 180.0 / std::acos(-1.0));
    // Thousandths of a pixel to pixels: 2500 gives 2.5.
    j["module_size"] = {Round3(o.moduleSize.cx / 1000.0), Round3(o.moduleSize.cy / 1000.0)};
    j["error_count"] = o.errorCount;
    // The time of every attempt made, kept to the microsecond.
    j["read_time"] = Round(o.totalReadTime, 1e6);
    if (o.fnc1 >= 0)
        j["fnc1"] = o.fnc1;
    // structured_append is always present, and null when the symbol is not part of a sequence.
    if (o.saTotal > 0)
        j["structured_append"] = {{"position", o.saPosition}, {"total", o.saTotal}, {"file_id", o.fileId}};
    else
        j["structured_append"] = nullptr;
    if (o.timedOut)
        j["timed_out"] = true;
    if (!o.warning.isEmpty())
        j["warning"] = o.warning.toStdString();
    return j.dump(-1, ' ', true, json::error_handler_t::replace);
}

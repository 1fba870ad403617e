/*
 * Builds the single-line JSON records of a read with nlohmann::json. JsonRecord fills one object
 * from a FileResult and, when given, one of its symbols, taking each shared field from the symbol
 * when there is one and from the read result otherwise. Base64 keeps bytes that a JSON string
 * cannot hold exactly.
 */
#include "JsonReport.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "FileNames.h"
#include "TextCharset.h"

using nlohmann::json;

namespace dorvane {

namespace {

// Full-precision doubles read badly in a report.
double Round(double v, double scale)
{
    // Scales, rounds to the nearest whole number and scales back: Round(12.34567, 1e3) gives
    // 12345.67, then 12346, then 12.346.
    return std::round(v * scale) / scale;
}

double Round3(double v)
{
    return Round(v, 1e3);
}

}  // namespace

std::string JsonText(const std::string& bytes)
{
    return json(Latin1ToUtf8(bytes)).dump(-1, ' ', true);
}

std::string Base64(const std::string& bytes)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Each whole group of three bytes becomes four digits of six bits each, and one or two
    // leftover bytes are padded with '=': "Ma" (0x4D 0x61) gives v = 0x4D6100, digits 19, 22 and
    // 4, so "TWE=". An empty string gives an empty string.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8
                           | static_cast<unsigned char>(bytes[i + 2]);
        out += {kDigits[v >> 18], kDigits[v >> 12 & 63], kDigits[v >> 6 & 63], kDigits[v & 63]};
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += {kDigits[v >> 18], kDigits[v >> 12 & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += {kDigits[v >> 18], kDigits[v >> 12 & 63], kDigits[v >> 6 & 63], '='};
    }
    return out;
}

std::string JsonRecord(const FileResult& f, const Symbol* s)
{
    const std::string& fileName = f.path;
    // The default nlohmann::json object keeps its keys sorted, so the record lists its fields
    // alphabetically, not in the order they are set here.
    json j;
    j["file"] = fileName;
    // A name that is not UTF-8 loses bytes in "file": its exact bytes go beside it.
    if (!IsValidUtf8(fileName))
        j["file_base64"] = Base64(fileName);
    if (!f.loaded) {
        j["error"] = f.loadError;
        // A file that did not load gets only file, file_base64 and error. The replace handler
        // writes bytes that are not UTF-8 as U+FFFD instead of throwing.
        return j.dump(-1, ' ', true, json::error_handler_t::replace);
    }
    const ReadResult& r = f.read;
    j["decoded"] = s != nullptr;
    j["verified"] = s && s->verified;
    // What confirmed the text, in words: "error correction", or why nothing did.
    j["checked"] = s ? s->checked : std::string();
    // The message in its character set; the bytes as the symbol holds them,
    // symbology identifier and ECI designators included, in base64.
    j["text"] = s ? s->text : std::string();
    j["text_base64"] = Base64(s ? s->bytes : std::string());
    if (s)
        j["symbology_identifier"] = s->symbologyIdentifier;
    if (!s)
        j["failure"] = r.failure;
    if (!s && !r.refusal.empty())
        j["refusal"] = r.refusal;
    // Without a symbol, these fields come from the read result, so a record with no symbol still
    // carries the read's status, report, progress and flags.
    j["status"] = s ? s->status : r.status;
    j["report"] = s ? s->report : r.report;
    j["progress"] = s ? s->progress : r.progress;
    j["flags"] = s ? s->flags : r.flags;
    j["attempt"] = r.attempt;
    j["attempts"] = r.attempts;
    j["image"] = {{"width", r.width}, {"height", r.height}, {"bits_per_pixel", r.bitsPerPixel}, {"zoom", r.zoom},
                  {"margin", r.margin}};
    j["size"] = {{"rows", s ? s->rows : 0}, {"columns", s ? s->columns : 0}};
    if (s) {
        json corners = json::array();
        for (const Point& p : s->corners)
            corners.push_back({p.x, p.y});
        j["corners"] = corners;
    } else {
        j["corners"] = nullptr;
    }
    j["angle"] = s ? Round3(s->angle) : 0.0;
    j["module_size"] = {s ? Round3(s->moduleWidth) : 0.0, s ? Round3(s->moduleHeight) : 0.0};
    j["error_count"] = s ? s->errorCount : 0;
    j["read_time"] = Round(r.readTime, 1e6);
    // fnc1, mirrored and timed_out appear only when set, while structured_append is always present
    // and is null when there is none.
    if (s && s->fnc1 >= 0)
        j["fnc1"] = s->fnc1;
    if (s && s->mirrored)
        j["mirrored"] = true;
    if (s && s->structuredAppend)
        j["structured_append"] = {{"position", s->structuredAppend->position},
                                  {"total", s->structuredAppend->total},
                                  {"file_id", s->structuredAppend->fileId}};
    else
        j["structured_append"] = nullptr;
    if (r.timedOut)
        j["timed_out"] = true;
    if (!r.warning.empty())
        j["warning"] = r.warning;
    return j.dump(-1, ' ', true, json::error_handler_t::replace);
}

}  // namespace dorvane

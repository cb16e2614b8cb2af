// LevelJson.cpp: a port of make_levels.py's `dumps`. Sections: numbers and strings · flat form ·
// the layout.
#include "app/editor/LevelJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace LevelJson {

namespace {

constexpr size_t kLineWidth = 110;  // a value that fits (with its indent) stays on one line
constexpr size_t kListWidth = 100;  // a list of numbers, or a row of packed lists

// ---------------------------------------------------------------- numbers and strings

// Python's repr of a float: the shortest digits that read back the same, in fixed notation with at
// least one decimal for exponents -4 to 15, else as 1.5e+16.
std::string FloatText(double value) {
    // These come first because to_chars would write nan or inf with no exponent to split at. The
    // spellings are the ones Python's json module uses.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // With no precision given, to_chars yields the shortest digits that read back as the same
    // double. The scientific form puts one digit before the point, so digits and exponent come
    // apart easily: 12.5 gives "1.25e+01", hence digits "125" and exponent 1.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(end - buffer));
    size_t e = text.find('e');
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    std::string sign = text[0] == '-' ? "-" : "";
    std::string digits;
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    // Python pads the exponent to two digits and leaves out the point after a lone digit: 0.00001
    // becomes "1e-05", and digits "15" with exponent 16 become "1.5e+16".
    if (exponent < -4 || exponent >= 16) {
        std::string mantissa = digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "");
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return sign + mantissa + exp;
    }
    // The zeros fill the gap between the point and the first digit: 0.05 has exponent -2 and
    // digits "5", so one zero goes in.
    if (exponent < 0) return sign + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    // `point` is how many digits stand before the decimal point. 1200 has digits "12" and point 4,
    // so it is filled up to "1200.0"; 12.5 has "125" and point 2, so it is split. Zero has the
    // digit "0" and point 1, giving "0.0".
    size_t point = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= point) return sign + digits + std::string(point - digits.size(), '0') + ".0";
    return sign + digits.substr(0, point) + "." + digits.substr(point);
}

// json.dumps with ensure_ascii: everything outside space to tilde is escaped.
std::string StringText(const std::string& value) {
    std::string out = "\"";
    std::u32string codes;
    // Decodes UTF-8 into code points first, since an escape names a whole character and not its
    // bytes. The lead byte gives the length.
    for (size_t i = 0; i < value.size();) {
        unsigned char c = static_cast<unsigned char>(value[i]);
        int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? c : c & (0x3F >> (length - 1));
        // The second condition stops at the end of the string when a sequence is cut short.
        for (int k = 1; k < length && i + k < value.size(); ++k) code = (code << 6) | (value[i + k] & 0x3F);
        codes.push_back(code);
        i += static_cast<size_t>(length);
    }
    char escape[16];
    for (char32_t code : codes) {
        // Each `continue` moves on to the next code point of the loop, so a character with a short
        // escape is not written again below.
        switch (code) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            case '\b': out += "\\b"; continue;
            case '\f': out += "\\f"; continue;
            default: break;
        }
        if (code >= 0x20 && code <= 0x7E) {
            out += static_cast<char>(code);
        } else if (code < 0x10000) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(code));
            out += escape;
        } else {  // a surrogate pair
            char32_t v = code - 0x10000;
            std::snprintf(escape, sizeof escape, "\\u%04x\\u%04x", static_cast<unsigned>(0xD800 + (v >> 10)),
                          static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
            out += escape;
        }
    }
    return out + "\"";
}

// ---------------------------------------------------------------- flat form

bool IsContainer(const Json& value) { return value.is_object() || value.is_array(); }

// True for an empty list as well, so LayoutList prints that as "[]" and PackedRows gets at least
// one item.
bool AllScalars(const Json& list) {
    for (const Json& v : list)
        if (IsContainer(v)) return false;
    return true;
}

// json.dumps on one line, with its ", " and ": " separators; `round` as the tool's `rounded`.
std::string Flat(const Json& value, bool round) {
    // Only floats are rounded and given a decimal point. Integers print as they are, so a 3 in the
    // file does not turn into 3.0.
    switch (value.type()) {
        case Json::value_t::object: {
            std::string out = "{";
            bool first = true;
            for (auto& [key, member] : value.items()) {
                out += (first ? "" : ", ") + StringText(key) + ": " + Flat(member, round);
                first = false;
            }
            return out + "}";
        }
        case Json::value_t::array: {
            std::string out = "[";
            for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + Flat(value[i], round);
            return out + "]";
        }
        case Json::value_t::string: return StringText(value.get_ref<const std::string&>());
        case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case Json::value_t::number_float: {
            double number = value.get<double>();
            return FloatText(round ? Rounded(number) : number);
        }
        case Json::value_t::null: return "null";
        default: return value.dump();  // integers
    }
}

// ---------------------------------------------------------------- the layout

std::string Layout(const Json& value, int indent);

// A list of short lists (points), packed into rows of about kListWidth columns.
std::string PackedRows(const Json& list, const std::string& pad) {
    std::vector<std::string> lines;
    std::string row;
    for (const Json& item : list) {
        std::string text = Flat(item, false);
        // The 2 is the ", " between items: a row of 60 columns takes a text of 38 but not one of
        // 39. An item wider than the limit gets a row to itself. The indent and the comma at the
        // row's end are not counted.
        if (!row.empty() && row.size() + text.size() + 2 > kListWidth) {
            lines.push_back(row);
            row.clear();
        }
        row = row.empty() ? text : row + ", " + text;
    }
    lines.push_back(row);
    std::string out = "[\n";
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? ",\n" : "") + pad + "  " + lines[i];
    return out + "\n" + pad + "]";
}

// Called once the list is known to be too wide for one line. Floats are not rounded in lists of
// numbers or packed rows; the points TrackJson::Write puts in are rounded already.
std::string LayoutList(const Json& list, int indent, const std::string& pad) {
    if (AllScalars(list)) return Flat(list, false);  // short or long, a list of numbers stays on its line
    bool allRows = true;
    for (const Json& item : list) allRows = allRows && item.is_array() && AllScalars(item);
    if (allRows) return PackedRows(list, pad);
    std::string out = "[\n";
    for (size_t i = 0; i < list.size(); ++i) out += (i ? ",\n" : "") + pad + "  " + Layout(list[i], indent + 1);
    return out + "\n" + pad + "]";
}

std::string Layout(const Json& value, int indent) {
    std::string pad(static_cast<size_t>(indent) * 2, ' ');
    // The whole subtree is tried on one line before it is broken up, and its members are tried
    // again one level deeper. The width counts the indent and the value, not the key in front or
    // the comma behind.
    std::string flat = Flat(value, true);
    if (flat.size() + pad.size() <= kLineWidth) return flat;
    if (value.is_object()) {
        // Reached only beyond 54 levels of indent, where even two characters no longer fit.
        if (value.empty()) return "{}";
        std::string out = "{\n";
        bool first = true;
        for (auto& [key, member] : value.items()) {
            out += (first ? "" : ",\n") + pad + "  " + StringText(key) + ": " + Layout(member, indent + 1);
            first = false;
        }
        return out + "\n" + pad + "}";
    }
    if (value.is_array()) return LayoutList(value, indent, pad);
    return Flat(value, true);
}

}  // namespace

double Rounded(double value) {
    if (!std::isfinite(value)) return value;
    // The largest double has 309 digits before the point, so with sign, decimals and terminator it
    // fits.
    char buffer[400];
    // Going through text rounds the double's exact value: 0.03125, a true half, becomes 0.0312.
    // Reading the text back gives the double nearest to those decimals, which FloatText then
    // prints without a tail of digits.
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    return std::strtod(buffer, nullptr);
}

std::string Write(const Json& value) { return Layout(value, 0) + "\n"; }

}  // namespace LevelJson

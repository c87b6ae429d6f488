/*
 * Formats bools, floats, doubles, strings and string lists in the fixed forms that diagnostic
 * lines use. Special values and zero are handled first. Every other number goes through shortest
 * round-trip scientific digits, which formatFinite rearranges into plain decimals or an exponent
 * form. Strings are quoted, with escapes for quotes, backslashes and control bytes.
 */
#include "base/LineText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace partsong {
namespace {

// A finite non-zero value from its shortest round-trip digits.
// `decimalCutoff` is the magnitude above which the digits are no longer
// written out in full.
template <class Float>
std::string formatFinite(Float value, Float decimalCutoff) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));

    // "-d.ddde+XX" -> the digits and the exponent of the value 0.ddd x 10^exponent.
    const bool negative = scientific.front() == '-';
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    int exponent = 0;
    const std::string_view power = scientific.substr(e + 1);
    std::from_chars(power.data() + (power.front() == '+' ? 1 : 0), power.data() + power.size(), exponent);
    // to_chars gives d.ddd x 10^n, and adding one rewrites it as 0.dddd x 10^(n+1): 1.3e-01 gives
    // digits "13" and exponent 0.
    exponent += 1;

    std::string out = negative ? "-" : "";
    // 1e-05 has exponent -4, so it takes this form: shown is -5, padded to two digits, giving
    // "1e-05". 0.0001 has exponent -3 and stays decimal.
    if (exponent < -3 || std::fabs(value) > decimalCutoff) {
        out += digits.front();
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        const int shown = exponent - 1;
        out += shown < 0 ? "e-" : "e+";
        const std::string magnitude = std::to_string(shown < 0 ? -shown : shown);
        if (magnitude.size() < 2) out += '0';
        out += magnitude;
    } else if (exponent <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent), '0');
        out += digits;
    } else if (static_cast<std::size_t>(exponent) < digits.size()) {
        out.append(digits, 0, static_cast<std::size_t>(exponent));
        out += '.';
        out.append(digits, static_cast<std::size_t>(exponent));
    } else {
        out += digits;
        out.append(static_cast<std::size_t>(exponent) - digits.size(), '0');
        out += ".0";
    }
    return out;
}

template <class Float>
std::string format(Float value, Float decimalCutoff) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Zero keeps its sign, so -0.0 and 0.0 stay distinct in the output.
    if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
    return formatFinite(value, decimalCutoff);
}

void appendHexEscape(std::string& out, unsigned char c) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\u{";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
    out += '}';
}

}  // namespace

std::string lineText(bool value) { return value ? "true" : "false"; }

// Integers are written out up to the largest the type holds exactly.
std::string lineText(float value) { return format(value, 0x1.0p24f); }
std::string lineText(double value) { return format(value, 0x1.0p53); }

// Works byte by byte, so multi-byte UTF-8 sequences pass through unchanged while each ASCII
// control byte gets its own escape.
std::string quotedLineText(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\'': out += "\\'"; break;
        case '\0': out += "\\0"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Non-ASCII characters print as themselves.
            if (c < 0x20 || c == 0x7F)
                appendHexEscape(out, c);
            else
                out += ch;
        }
    }
    out += '"';
    return out;
}

std::string lineText(const std::vector<std::string>& strings) {
    std::string out = "[";
    for (std::size_t i = 0; i < strings.size(); ++i) {
        if (i > 0) out += ", ";
        out += quotedLineText(strings[i]);
    }
    out += ']';
    return out;
}

}  // namespace partsong

#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace partsong {

// Values in the forms every diagnostic line writes them in; scripts that read
// the lines rely on these forms.
std::string lineText(bool value);
// Shortest digits that read back as the same value, with at least one digit
// after the point; exponent form below 1e-4 and above 2^24 (Float) or 2^53
// (Double), where the digits would no longer be exact: 1e-05, 0.13, 1e+20.
std::string lineText(float value);
std::string lineText(double value);
// A string inside a collection: quoted, with backslash escapes (\", \\, \n,
// \u{1B} for other control characters).
std::string quotedLineText(std::string_view text);
// ["Noun", "Whitespace"], or [] when empty.
std::string lineText(const std::vector<std::string>& strings);

// One diagnostic line of `items`, separated by one blank. Strings go in
// unchanged; everything else takes its form above.
template <class... Items>
std::string diagnosticLine(const Items&... items);

namespace detail {
template <class T>
std::string lineItem(const T& item) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(item));
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return lineText(item);
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(!std::is_same_v<T, char>, "a char would print as a number; pass a string");
        return std::to_string(item);
    } else {
        return lineText(item);
    }
}
}  // namespace detail

template <class... Items>
std::string diagnosticLine(const Items&... items) {
    std::string line;
    bool first = true;
    ((line += (first ? "" : " "), line += detail::lineItem(items), first = false), ...);
    return line;
}

}  // namespace partsong

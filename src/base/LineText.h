#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace partsong {

// Values in the forms Swift's `print` gives them, the forms every diagnostic
// line takes.
std::string lineText(bool value);
// Shortest digits that read back as the same value, with at least one digit
// after the point; exponent form below 1e-4 and above 2^24 (Float) or 2^53
// (Double), where Swift switches to it.
std::string lineText(float value);
std::string lineText(double value);
// A string inside a collection: quoted, with Swift's backslash escapes.
std::string quotedLineText(std::string_view text);
// ["Noun", "Whitespace"], or [] when empty.
std::string lineText(const std::vector<std::string>& strings);

// One line as Swift's `print(a, b, ...)` writes it: the items separated by one
// blank. Strings go in unchanged; everything else takes its Swift form.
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
        static_assert(!std::is_same_v<T, char>, "a char prints as a character in Swift; pass a string");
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

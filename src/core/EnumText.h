#pragma once
// The helpers shared by the game's name tables. Each enumeration numbered 0, 1, 2, ... without gaps
// writes its names once, as a constexpr switch beside the enum that returns null for a number
// naming no member (so -Wswitch points at the switch when a member is added without a name):
//   constexpr const char* CardTypeText(CardType type);
// and takes its count, name, parse and list from that one switch through these helpers.

#include <cstdint>
#include <string>
#include <string_view>

namespace HX {

template <class E>
using EnumTextFn = const char* (*)(E);

// The number of members: the first number with no name.
template <class E>
constexpr int EnumCount(EnumTextFn<E> text) {
    int n = 0;
    while (text(static_cast<E>(n))) ++n;
    return n;
}

// The member's name; for a number that names no member, its decimal digits ("12").
template <class E>
std::string EnumName(EnumTextFn<E> text, E value) {
    const int n = static_cast<int>(value);
    const char* name = n >= 0 && n < EnumCount(text) ? text(value) : nullptr;
    return name ? name : std::to_string(static_cast<int32_t>(value));
}

// The member of that name, spelled exactly as the table writes it; false for any other text.
template <class E>
bool ParseEnum(EnumTextFn<E> text, std::string_view name, E& out) {
    for (int i = 0, n = EnumCount(text); i < n; ++i) {
        if (name == text(static_cast<E>(i))) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

// Every name in order, comma-separated ("Main, Head, Leg, Lungs"), for messages about bad content.
template <class E>
std::string EnumNameList(EnumTextFn<E> text) {
    std::string list;
    for (int i = 0, n = EnumCount(text); i < n; ++i) {
        if (i > 0) list += ", ";
        list += text(static_cast<E>(i));
    }
    return list;
}

}  // namespace HX

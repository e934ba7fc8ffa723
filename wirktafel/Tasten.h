#pragma once

// The names of the keys, as the board passes them to keyboard receivers and as TasteGehalten
// takes them. Use the constants instead of writing the names out: a typo is then a compile error.
//
//     if (taste == wirktafel::Tasten::Left) ...            // the left arrow key
//     if (wt.TasteGehalten(wirktafel::Tasten::Space)) ...  // the space bar, held now
//
// A letter key is its capital letter ("A" with or without Shift), a digit key on the main block or
// on the keypad its digit, a punctuation key its character ("-", ".", "/", ";", "=", ...); the
// others have the names below. Keys with none of these names are not passed on.

#include <array>
#include <string_view>

namespace wirktafel::Tasten {

// clang-format off
inline constexpr std::string_view A = "A", B = "B", C = "C", D = "D", E = "E", F = "F", G = "G",
    H = "H", I = "I", J = "J", K = "K", L = "L", M = "M", N = "N", O = "O", P = "P", Q = "Q",
    R = "R", S = "S", T = "T", U = "U", V = "V", W = "W", X = "X", Y = "Y", Z = "Z";
inline constexpr std::string_view Ziffer0 = "0", Ziffer1 = "1", Ziffer2 = "2", Ziffer3 = "3",
    Ziffer4 = "4", Ziffer5 = "5", Ziffer6 = "6", Ziffer7 = "7", Ziffer8 = "8", Ziffer9 = "9";
inline constexpr std::string_view F1 = "F1", F2 = "F2", F3 = "F3", F4 = "F4", F5 = "F5",
    F6 = "F6", F7 = "F7", F8 = "F8", F9 = "F9", F10 = "F10", F11 = "F11", F12 = "F12";
// clang-format on

/// The arrow keys.
inline constexpr std::string_view Left = "Left";
inline constexpr std::string_view Right = "Right";
inline constexpr std::string_view Up = "Up";
inline constexpr std::string_view Down = "Down";
/// The space bar.
inline constexpr std::string_view Space = "Space";
inline constexpr std::string_view Escape = "Escape";
/// The main Return key; the keypad's is KP_Enter.
inline constexpr std::string_view Return = "Return";
inline constexpr std::string_view KP_Enter = "KP_Enter";
inline constexpr std::string_view Tab = "Tab";
inline constexpr std::string_view BackSpace = "BackSpace";
inline constexpr std::string_view Insert = "Insert";
inline constexpr std::string_view Delete = "Delete";
/// Page up and page down.
inline constexpr std::string_view Prior = "Prior";
inline constexpr std::string_view Next = "Next";
inline constexpr std::string_view Home = "Home";
inline constexpr std::string_view End = "End";
inline constexpr std::string_view LeftShift = "LeftShift";
inline constexpr std::string_view RightShift = "RightShift";
inline constexpr std::string_view LeftControl = "LeftControl";
inline constexpr std::string_view RightControl = "RightControl";
inline constexpr std::string_view LeftAlt = "LeftAlt";
/// The right Alt key, AltGr on many layouts.
inline constexpr std::string_view RightAlt = "RightAlt";
inline constexpr std::string_view LeftSuper = "LeftSuper";
inline constexpr std::string_view RightSuper = "RightSuper";
inline constexpr std::string_view Menu = "Menu";
inline constexpr std::string_view PrintScreen = "PrintScreen";
inline constexpr std::string_view CapsLock = "CapsLock";

/// Every name above that is not a single character (letters and digits are).
inline constexpr std::array<std::string_view, 39> Benannte = {
    F1,      F2,       F3,        F4,         F5,        F6,          F7,          F8,
    F9,      F10,      F11,       F12,        Left,      Right,       Up,          Down,
    Space,   Escape,   Return,    KP_Enter,   Tab,       BackSpace,   Insert,      Delete,
    Prior,   Next,     Home,      End,        LeftShift, RightShift,  LeftControl, RightControl,
    LeftAlt, RightAlt, LeftSuper, RightSuper, Menu,      PrintScreen, CapsLock,
};

/// Whether a key can have this name: one of the names above, or a single character from "!" to
/// "~" other than a small letter (letters are named by their capitals).
[[nodiscard]] constexpr bool IstTastenname(std::string_view name) noexcept {
    if (name.size() == 1) {
        const char c = name[0];
        return c > ' ' && c <= '~' && !(c >= 'a' && c <= 'z');
    }
    for (const std::string_view benannt : Benannte)
        if (benannt == name) return true;
    return false;
}

}  // namespace wirktafel::Tasten

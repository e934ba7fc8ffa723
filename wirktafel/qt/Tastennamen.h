#pragma once

// The board's names for Qt's keys, and which key presses count as shortcuts or focus moves.
//
// A program learns of keys by name: "A" to "Z", "0" to "9" (from the main block or the keypad),
// a punctuation key as its character ("-", ".", "/", ";", "=", ...), and "Escape", "Return",
// "Tab", "BackSpace", "Insert", "Delete", "Right", "Left", "Down", "Up", "Prior", "Next", "Home",
// "End", "Space", "KP_Enter", "F1" to "F12", "LeftShift", "RightShift", "LeftControl",
// "RightControl", "LeftAlt", "RightAlt", "LeftSuper", "RightSuper", "Menu", "PrintScreen" and
// "CapsLock". Any other key has no name and is not passed on.

#include <QKeyEvent>
#include <QtGlobal>
#include <optional>
#include <string>

namespace wirktafel {

class Malflaeche;

/// The name of a key. taste is Qt's key code, keysym the X11 keysym that Qt passes as the
/// native virtual key (0 where the platform gives none): only it tells the left and the right
/// modifier keys apart, and without it a modifier key counts as the left one.
[[nodiscard]] std::optional<std::string> tastenname(int taste, quint32 keysym);
[[nodiscard]] std::optional<std::string> tastenname(const QKeyEvent& ereignis);

/// Whether the press is a shortcut: a key pressed with Ctrl, Alt or Super held (a modifier key
/// itself is not), Shift+Delete or Shift+Insert. Shortcuts are not typed.
[[nodiscard]] bool istKurzbefehl(int taste, Qt::KeyboardModifiers modifikatoren);

/// Whether the key is Tab or Shift+Tab, which move the keyboard focus instead of being typed.
[[nodiscard]] bool istTabulator(int taste);

/// The window's typed-key hook, for a key that reaches the window while nothing in it has the
/// focus: passes the key's name to the surface's taste, presses and repeats alike, unless the
/// key is Tab, a shortcut, or has no name. Returns whether it did.
bool fenstertaste(Malflaeche& mal, const QKeyEvent& ereignis);

}  // namespace wirktafel

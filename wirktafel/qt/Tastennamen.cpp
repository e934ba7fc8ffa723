#include "wirktafel/qt/Tastennamen.h"

#include "wirktafel/Malflaeche.h"

namespace wirktafel {

namespace {

// X11 keysyms of the modifier keys, from keysymdef.h.
constexpr quint32 ShiftL = 0xffe1, ShiftR = 0xffe2;
constexpr quint32 ControlL = 0xffe3, ControlR = 0xffe4;
constexpr quint32 MetaL = 0xffe7, MetaR = 0xffe8;
constexpr quint32 AltL = 0xffe9, AltR = 0xffea;
constexpr quint32 SuperL = 0xffeb, SuperR = 0xffec;

// The side of a modifier key, from its keysym alone: Qt's key code names only its kind.
std::optional<std::string> modifikatorNachKeysym(quint32 keysym) {
    switch (keysym) {
        case ShiftL:
            return "LeftShift";
        case ShiftR:
            return "RightShift";
        case ControlL:
            return "LeftControl";
        case ControlR:
            return "RightControl";
        case AltL:
            return "LeftAlt";
        case AltR:
            return "RightAlt";
        case SuperL:
        case MetaL:
            return "LeftSuper";
        case SuperR:
        case MetaR:
            return "RightSuper";
        default:
            return std::nullopt;
    }
}

bool istModifikatortaste(int taste) {
    switch (taste) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<std::string> tastenname(int taste, quint32 keysym) {
    if (istModifikatortaste(taste)) {
        if (auto name = modifikatorNachKeysym(keysym)) return name;
    }
    // Qt gives letters as capitals whatever Shift and Caps Lock say, and the keypad's digits with
    // the main block's codes (plus a modifier flag that the name ignores).
    if (taste >= Qt::Key_A && taste <= Qt::Key_Z) return std::string(1, static_cast<char>(taste));
    if (taste >= Qt::Key_0 && taste <= Qt::Key_9) return std::string(1, static_cast<char>(taste));
    if (taste >= Qt::Key_F1 && taste <= Qt::Key_F12) {
        return "F" + std::to_string(taste - Qt::Key_F1 + 1);
    }
    if (taste == Qt::Key_Space) return "Space";
    // The rest of printable ASCII: Qt's codes for punctuation are the characters themselves (it
    // has none for small letters).
    const bool kleinbuchstabe = taste >= 'a' && taste <= 'z';
    if (taste > Qt::Key_Space && taste <= Qt::Key_AsciiTilde && !kleinbuchstabe) {
        return std::string(1, static_cast<char>(taste));
    }
    switch (taste) {
        case Qt::Key_Escape:
            return "Escape";
        case Qt::Key_Return:
            return "Return";
        case Qt::Key_Enter:
            return "KP_Enter";
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return "Tab";
        case Qt::Key_Backspace:
            return "BackSpace";
        case Qt::Key_Insert:
            return "Insert";
        case Qt::Key_Delete:
            return "Delete";
        case Qt::Key_Right:
            return "Right";
        case Qt::Key_Left:
            return "Left";
        case Qt::Key_Down:
            return "Down";
        case Qt::Key_Up:
            return "Up";
        case Qt::Key_PageUp:
            return "Prior";
        case Qt::Key_PageDown:
            return "Next";
        case Qt::Key_Home:
            return "Home";
        case Qt::Key_End:
            return "End";
        case Qt::Key_Shift:
            return "LeftShift";
        case Qt::Key_Control:
            return "LeftControl";
        case Qt::Key_Alt:
            return "LeftAlt";
        // AltGr sits where other layouts have the right Alt key.
        case Qt::Key_AltGr:
            return "RightAlt";
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
            return "LeftSuper";
        case Qt::Key_Super_R:
            return "RightSuper";
        case Qt::Key_Menu:
            return "Menu";
        case Qt::Key_Print:
            return "PrintScreen";
        case Qt::Key_CapsLock:
            return "CapsLock";
        default:
            return std::nullopt;
    }
}

std::optional<std::string> tastenname(const QKeyEvent& ereignis) {
    return tastenname(ereignis.key(), ereignis.nativeVirtualKey());
}

bool istKurzbefehl(int taste, Qt::KeyboardModifiers modifikatoren) {
    // A modifier key pressed while another is held is part of a chord being built, not a
    // shortcut of its own.
    if (istModifikatortaste(taste)) return false;
    if (modifikatoren & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
    return (modifikatoren & Qt::ShiftModifier) &&
           (taste == Qt::Key_Delete || taste == Qt::Key_Insert);
}

bool istTabulator(int taste) {
    return taste == Qt::Key_Tab || taste == Qt::Key_Backtab;
}

bool fenstertaste(Malflaeche& mal, const QKeyEvent& ereignis) {
    if (istTabulator(ereignis.key()) || istKurzbefehl(ereignis.key(), ereignis.modifiers())) {
        return false;
    }
    const auto name = tastenname(ereignis);
    if (!name) return false;
    mal.taste(Tastenereignis{*name});
    return true;
}

}  // namespace wirktafel

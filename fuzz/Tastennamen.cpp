// Fuzz target: the translation of Qt's keys into the board's key names.
//
// The input gives key codes (Qt's named keys, printable ASCII, or any 32-bit value), native
// keysyms (the modifier keys' left and right ones, or any) and modifier flags, and checks:
//   - a key's name, when it has one, is one of the names the board documents, and the same from
//     the key code and from a QKeyEvent carrying it;
//   - letters and digits are named by their capital or digit, F1 to F12 by "F" and the number,
//     other printable ASCII but small letters by the character itself;
//   - a modifier key is named by its side when the keysym tells it, and as the left one when not;
//   - only Tab and Shift+Tab count as focus moves; a modifier key is never a shortcut, and any
//     other key is one exactly with Ctrl, Alt or Super held, or Shift with Delete or Insert;
//   - the window's typed-key hook passes exactly the named keys that are no shortcut and no Tab
//     to the surface's keyboard receivers, under their name.
// One surface serves every input: it keeps nothing of a key but passes it on.
#include "wirktafel/qt/Tastennamen.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QInputDevice>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "wirktafel/Malflaeche.h"

namespace {

using namespace wirktafel;

[[noreturn]] void fehler(const std::string& was, int taste, quint32 keysym) {
    std::fprintf(stderr, "Tastennamen: %s (key 0x%x, keysym 0x%x)\n", was.c_str(),
                 static_cast<unsigned>(taste), static_cast<unsigned>(keysym));
    std::abort();
}

// The names the board documents (Tastennamen.h), but the single characters.
const std::set<std::string>& namenslisteOhneZeichen() {
    static const std::set<std::string> namen = [] {
        std::set<std::string> n = {
            "Escape",      "Return",       "Tab",     "BackSpace", "Insert",    "Delete",
            "Right",       "Left",         "Down",    "Up",        "Prior",     "Next",
            "Home",        "End",          "Space",   "KP_Enter",  "LeftShift", "RightShift",
            "LeftControl", "RightControl", "LeftAlt", "RightAlt",  "LeftSuper", "RightSuper",
            "Menu",        "PrintScreen",  "CapsLock"};
        for (int i = 1; i <= 12; ++i) n.insert("F" + std::to_string(i));
        return n;
    }();
    return namen;
}

struct Hoerer : TastaturInterface {
    void TasteGedrueckt(const std::string& taste) override { gehoert.push_back(taste); }
    std::vector<std::string> gehoert;
};

struct Flaeche {
    std::shared_ptr<Malflaeche> mal = NewMalflaeche();
    std::shared_ptr<Hoerer> hoerer = std::make_shared<Hoerer>();
    Flaeche() { mal->NeuerTastaturEmpfaenger(hoerer); }
};

Flaeche& flaeche() {
    static Flaeche* const f = new Flaeche;
    return *f;
}

constexpr int benannteTasten[] = {Qt::Key_Escape,
                                  Qt::Key_Tab,
                                  Qt::Key_Backtab,
                                  Qt::Key_Backspace,
                                  Qt::Key_Return,
                                  Qt::Key_Enter,
                                  Qt::Key_Insert,
                                  Qt::Key_Delete,
                                  Qt::Key_Pause,
                                  Qt::Key_Print,
                                  Qt::Key_Home,
                                  Qt::Key_End,
                                  Qt::Key_Left,
                                  Qt::Key_Up,
                                  Qt::Key_Right,
                                  Qt::Key_Down,
                                  Qt::Key_PageUp,
                                  Qt::Key_PageDown,
                                  Qt::Key_Shift,
                                  Qt::Key_Control,
                                  Qt::Key_Meta,
                                  Qt::Key_Alt,
                                  Qt::Key_AltGr,
                                  Qt::Key_CapsLock,
                                  Qt::Key_NumLock,
                                  Qt::Key_F1,
                                  Qt::Key_F12,
                                  Qt::Key_F13,
                                  Qt::Key_F35,
                                  Qt::Key_Super_L,
                                  Qt::Key_Super_R,
                                  Qt::Key_Menu,
                                  Qt::Key_Space,
                                  Qt::Key_Exclam,
                                  Qt::Key_AsciiTilde,
                                  Qt::Key_A,
                                  Qt::Key_Z,
                                  Qt::Key_0,
                                  Qt::Key_9,
                                  Qt::Key_unknown,
                                  Qt::Key_Adiaeresis,
                                  Qt::Key_Direction_L,
                                  Qt::Key_VolumeUp,
                                  'a',
                                  'z',
                                  0x7f,
                                  0,
                                  -1};

constexpr quint32 keysyms[] = {0,      0xffe1, 0xffe2, 0xffe3, 0xffe4, 0xffe7, 0xffe8,
                               0xffe9, 0xffea, 0xffeb, 0xffec, 0xff09, 0x61,   0xffffffff};

bool istModifikator(int taste) {
    return taste == Qt::Key_Shift || taste == Qt::Key_Control || taste == Qt::Key_Alt ||
           taste == Qt::Key_AltGr || taste == Qt::Key_Meta || taste == Qt::Key_Super_L ||
           taste == Qt::Key_Super_R;
}

void pruefen(int taste, quint32 keysym, Qt::KeyboardModifiers modifikatoren) {
    const auto name = tastenname(taste, keysym);

    // Documented names only.
    if (name) {
        const bool zeichen = name->size() == 1 && (*name)[0] > ' ' && (*name)[0] <= '~' &&
                             !((*name)[0] >= 'a' && (*name)[0] <= 'z');
        if (!zeichen && !namenslisteOhneZeichen().count(*name))
            fehler("undocumented name \"" + *name + "\"", taste, keysym);
    }
    // The characters and numbered keys.
    const bool druckbar = taste > ' ' && taste <= '~' && !(taste >= 'a' && taste <= 'z');
    if (druckbar && name != std::string(1, static_cast<char>(taste)))
        fehler("a printable key is not named by its character", taste, keysym);
    if (taste >= 'a' && taste <= 'z' && name)
        fehler("a small letter's code has a name", taste, keysym);
    if (taste >= Qt::Key_F1 && taste <= Qt::Key_F12 &&
        name != "F" + std::to_string(taste - Qt::Key_F1 + 1))
        fehler("a function key is misnamed", taste, keysym);
    if (taste > Qt::Key_F12 && taste <= Qt::Key_F35 && name)
        fehler("a function key beyond F12 has a name", taste, keysym);
    // The modifier keys' sides.
    if (istModifikator(taste)) {
        if (!name) fehler("a modifier key has no name", taste, keysym);
        const bool rechtsNachKeysym = keysym == 0xffe2 || keysym == 0xffe4 || keysym == 0xffe8 ||
                                      keysym == 0xffea || keysym == 0xffec;
        const bool linksNachKeysym = keysym == 0xffe1 || keysym == 0xffe3 || keysym == 0xffe7 ||
                                     keysym == 0xffe9 || keysym == 0xffeb;
        const bool rechts = name->rfind("Right", 0) == 0;
        if (rechtsNachKeysym && !rechts) fehler("a right modifier named as left", taste, keysym);
        if (linksNachKeysym && rechts) fehler("a left modifier named as right", taste, keysym);
        if (!rechtsNachKeysym && !linksNachKeysym && rechts && taste != Qt::Key_AltGr &&
            taste != Qt::Key_Super_R)
            fehler("a modifier without its side's keysym named as right", taste, keysym);
    }

    // Focus moves and shortcuts.
    const bool tab = taste == Qt::Key_Tab || taste == Qt::Key_Backtab;
    if (istTabulator(taste) != tab) fehler("Tab misjudged", taste, keysym);
    const bool haltend =
        (modifikatoren & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    const bool umschalt = (modifikatoren & Qt::ShiftModifier) != 0;
    const bool kurzbefehl =
        !istModifikator(taste) &&
        (haltend || (umschalt && (taste == Qt::Key_Delete || taste == Qt::Key_Insert)));
    if (istKurzbefehl(taste, modifikatoren) != kurzbefehl)
        fehler("shortcut misjudged", taste, keysym);

    // The same through a key event, and the window's hook.
    const QKeyEvent ereignis(QEvent::KeyPress, taste, modifikatoren, 0, keysym, 0);
    if (tastenname(ereignis) != name) fehler("the key event is named otherwise", taste, keysym);
    Flaeche& f = flaeche();
    f.hoerer->gehoert.clear();
    const bool weiter = fenstertaste(*f.mal, ereignis);
    const bool soll = name && !tab && !kurzbefehl;
    if (weiter != soll) fehler("the window's hook passed on the wrong keys", taste, keysym);
    if (soll ? f.hoerer->gehoert != std::vector<std::string>{*name} : !f.hoerer->gehoert.empty())
        fehler("the keyboard receiver heard something else", taste, keysym);
}

}  // namespace

// Qt makes its one keyboard device with the first key event and never frees it (there is no
// application to end); held here, it is not taken for a leak.
const QInputDevice* tastatur = nullptr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tastatur = QInputDevice::primaryKeyboard();
    (void)flaeche();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    FuzzedDataProvider eingabe(daten, groesse);
    // A few keys per input keep each run short; the corpus holds the variety.
    for (int i = 0; i < 16 && eingabe.remaining_bytes() > 0; ++i) {
        int taste = 0;
        switch (eingabe.ConsumeIntegralInRange(0, 3)) {
            case 0:
                taste = eingabe.PickValueInArray(benannteTasten);
                break;
            case 1:
                taste = eingabe.ConsumeIntegralInRange(0, 0x7f);
                break;
            case 2:
                taste = eingabe.ConsumeIntegralInRange(0x01000000, 0x01001000);
                break;
            default:
                taste = eingabe.ConsumeIntegral<int>();
                break;
        }
        const quint32 keysym = eingabe.ConsumeBool() ? eingabe.PickValueInArray(keysyms)
                                                     : eingabe.ConsumeIntegral<quint32>();
        const auto modifikatoren = Qt::KeyboardModifiers::fromInt(
            static_cast<int>(eingabe.ConsumeIntegral<std::uint32_t>()));
        pruefen(taste, keysym, modifikatoren);
    }
    return 0;
}

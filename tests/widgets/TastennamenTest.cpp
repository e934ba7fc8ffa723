// The names the window gives Qt's keys are exactly the names of wirktafel/Tasten.h.
#include <gmock/gmock.h>

#include <set>

#include "wirktafel/Tasten.h"
#include "wirktafel/qt/Tastennamen.h"

namespace wirktafel {
namespace {

TEST(Tastennamen, EveryNameTheWindowGivesIsAConstantAndEveryConstantIsGiven) {
    // Printable ASCII, Qt's special keys, and the X11 keysyms of the modifier keys' sides.
    std::set<std::string> gegeben;
    const quint32 keysyms[] = {0,      0xffe1, 0xffe2, 0xffe3, 0xffe4, 0xffe7,
                               0xffe8, 0xffe9, 0xffea, 0xffeb, 0xffec};
    const auto pruefen = [&](int taste) {
        for (const quint32 keysym : keysyms) {
            if (const auto name = tastenname(taste, keysym)) {
                EXPECT_TRUE(Tasten::IstTastenname(*name))
                    << "Qt key 0x" << std::hex << taste << " gives \"" << *name << "\"";
                gegeben.insert(*name);
            }
        }
    };
    for (int taste = 0x20; taste <= 0x7e; ++taste) pruefen(taste);
    for (int taste = 0x01000000; taste <= 0x010000ff; ++taste) pruefen(taste);
    pruefen(Qt::Key_AltGr);
    pruefen(Qt::Key_Super_L);
    pruefen(Qt::Key_Super_R);
    for (const std::string_view name : Tasten::Benannte) {
        EXPECT_TRUE(gegeben.count(std::string(name))) << "no key is named \"" << name << "\"";
    }
    for (char c = 'A'; c <= 'Z'; ++c) EXPECT_TRUE(gegeben.count(std::string(1, c))) << c;
    for (char c = '0'; c <= '9'; ++c) EXPECT_TRUE(gegeben.count(std::string(1, c))) << c;
}

}  // namespace
}  // namespace wirktafel

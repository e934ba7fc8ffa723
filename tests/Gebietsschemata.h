#pragma once

// A German locale, whose decimal point is a comma, under the name the system knows it by.

#include <clocale>

namespace wirktafel::test {

/// Names of a German locale: glibc and macOS, then the Windows C runtime's long and short forms.
inline constexpr const char* deutscheGebietsschemata[] = {"de_DE.UTF-8", "de_DE.utf8",
                                                          "German_Germany.1252", "de-DE"};

/// Sets the whole process's C locale to the first German locale the system has, and gives its
/// name; nullptr (and the locale as it was) when there is none.
inline const char* deutschesGebietsschemaSetzen() {
    for (const char* name : deutscheGebietsschemata) {
        if (std::setlocale(LC_ALL, name) != nullptr) return name;
    }
    return nullptr;
}

}  // namespace wirktafel::test

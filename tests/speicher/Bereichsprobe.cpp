// Opens the board on whatever platform Qt is given. Its program task adds 20,000 circles, which
// take some megabytes, then prints how many arenas glibc's allocator has ("arenas: N") and
// closes the window. Prints "arenas: untold" where that cannot be told: without glibc, and under
// AddressSanitizer, whose allocator takes the place of glibc's.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "tests/kern/Eingabeprotokoll.h"
#include "wirktafel/Wirktafel.h"

namespace {

constexpr bool mitAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// The arenas that glibc's malloc_info lists, one <heap> each; -1 where that cannot be told.
int arenen() {
#if defined(__GLIBC__)
    if (mitAddressSanitizer) return -1;
    char* text = nullptr;
    std::size_t laenge = 0;
    FILE* strom = open_memstream(&text, &laenge);
    if (strom == nullptr) return -1;
    const bool gelesen = malloc_info(0, strom) == 0;
    std::fclose(strom);
    int anzahl = 0;
    for (const char* stelle = text; (stelle = std::strstr(stelle, "<heap nr=")) != nullptr;
         ++stelle)
        ++anzahl;
    std::free(text);
    return gelesen ? anzahl : -1;
#else
    return -1;
#endif
}

}  // namespace

int main() {
    wirktafel::NewWirktafel([](wirktafel::Wirktafel& wt) {
        const auto ohr = std::make_shared<wirktafel::test::Einverstanden>();
        for (int i = 0; i < 20000; ++i)
            wt.NeuerKreisInteraktiv(ohr, "K" + std::to_string(i), 30 + i % 300, 30 + i % 400, 20);
        const int anzahl = arenen();
        if (anzahl < 0)
            std::printf("arenas: untold\n");
        else
            std::printf("arenas: %d\n", anzahl);
        std::fflush(stdout);
        wt.Schliessen();
    });
    return 0;
}

#include "wirktafel/Meldungen.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "wirktafel/Pipesignal.h"

namespace wirktafel::detail {

namespace {

// Through std::cerr, where a program (or a test) that redirected it expects the board's lines
// too, as one write of the whole line, so that it comes in one piece after the program's own
// output. The stream's state, and that of C's stderr below it, stay as the program left them.
void schreiben(std::string_view text) {
    std::string zeile;
    zeile.reserve(text.size() + 1);
    zeile.append(text);
    zeile.push_back('\n');
    const auto zustand = std::cerr.rdstate();
    const bool warFehlerhaft = std::ferror(stderr) != 0;
    std::cerr.write(zeile.data(), static_cast<std::streamsize>(zeile.size()));
    std::cerr.flush();
    std::cerr.clear(zustand);
    if (!warFehlerhaft) std::clearerr(stderr);
}

}  // namespace

void meldungSchreiben(std::string_view text) noexcept {
    ohnePipesignal([text] { schreiben(text); });
}

}  // namespace wirktafel::detail

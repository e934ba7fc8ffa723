#include "wirktafel/Zufallsgenerator.h"

#include <mutex>
#include <random>

#include "wirktafel/Zeitgeber.h"

namespace wirktafel {

namespace {

struct Generator {
    std::mutex sperre;
    std::mt19937_64 zahlen;
};

// Made on first use and never destroyed: the program task may still draw numbers while the
// process ends.
Generator& generator() {
    static Generator* const einziger = new Generator;
    return *einziger;
}

}  // namespace

void zufallSaeen(std::uint64_t saat) {
    Generator& g = generator();
    std::lock_guard lock(g.sperre);
    g.zahlen.seed(saat);
}

void zufallAusUhrSaeen() {
    zufallSaeen(zeitUhrsaat());
}

float zufallsZahl() {
    Generator& g = generator();
    std::lock_guard lock(g.sperre);
    return alsEinheitsZahl(g.zahlen());
}

}  // namespace wirktafel

#include "wirktafel/Zufallsgenerator.h"

#include <chrono>
#include <mutex>
#include <random>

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
    const auto seit1970 = std::chrono::system_clock::now().time_since_epoch();
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(seit1970).count();
    zufallSaeen(static_cast<std::uint64_t>(nanos));
}

float zufallsZahl() {
    Generator& g = generator();
    std::lock_guard lock(g.sperre);
    return alsEinheitsZahl(g.zahlen());
}

}  // namespace wirktafel

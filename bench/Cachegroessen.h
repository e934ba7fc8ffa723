#pragma once

// The data caches of the machine the benchmarks run on, for their context: the hot memset's
// floor depends on whether the image fits one of them.

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#if defined(__unix__)
#include <unistd.h>
#endif

struct Cache {
    int stufe = 0;    // 1 for L1, ...
    std::string art;  // "Data" or "Unified"
    std::size_t bytes = 0;
    std::string quelle;  // where the size was read
};

// The data and unified caches of cpu0 as /sys/devices/system/cpu/cpu0/cache tells them; where
// that is not there, what sysconf gives (glibc). Empty where neither tells.
inline std::vector<Cache> cachegroessen() {
    std::vector<Cache> caches;
    for (int i = 0; i < 16; ++i) {
        const std::string ordner = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(i);
        std::ifstream stufe(ordner + "/level"), art(ordner + "/type"), groesse(ordner + "/size");
        Cache c;
        std::string text;
        if (!(stufe >> c.stufe) || !(art >> c.art) || !(groesse >> text) || text.empty()) break;
        if (c.art == "Instruction") continue;
        std::size_t zahl = 0, n = 0;
        while (n < text.size() && text[n] >= '0' && text[n] <= '9')
            zahl = zahl * 10 + (text[n++] - '0');
        const char einheit = n < text.size() ? text[n] : ' ';
        c.bytes = zahl * (einheit == 'K' ? 1024u : einheit == 'M' ? 1024u * 1024u : 1u);
        c.quelle = "sysfs cpu0";
        caches.push_back(c);
    }
#if defined(_SC_LEVEL1_DCACHE_SIZE) && defined(_SC_LEVEL2_CACHE_SIZE) && \
    defined(_SC_LEVEL3_CACHE_SIZE)
    if (caches.empty()) {
        const long groessen[] = {sysconf(_SC_LEVEL1_DCACHE_SIZE), sysconf(_SC_LEVEL2_CACHE_SIZE),
                                 sysconf(_SC_LEVEL3_CACHE_SIZE)};
        for (int i = 0; i < 3; ++i)
            if (groessen[i] > 0)
                caches.push_back({i + 1, i == 0 ? "Data" : "Unified",
                                  static_cast<std::size_t>(groessen[i]), "sysconf"});
    }
#endif
    return caches;
}

// The display scale as Windows reports it: the one place where the board calls the system
// itself. On other systems the query gives nothing and Qt's own answer counts
// (Bildschirmskala.cpp).
#include "wirktafel/qt/Bildschirmskala.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace wirktafel {

#if defined(_WIN32)

namespace {

using GetSystemMetricsFunktion = int(WINAPI*)(int);

// User32.dll and its GetSystemMetrics, loaded and looked up at the first call (and only once,
// also when two threads ask at the same time); null when either is missing.
GetSystemMetricsFunktion getSystemMetrics() {
    static const GetSystemMetricsFunktion funktion = []() -> GetSystemMetricsFunktion {
        HMODULE user32 = LoadLibraryW(L"User32.dll");
        if (user32 == nullptr) return nullptr;
        return reinterpret_cast<GetSystemMetricsFunktion>(
            reinterpret_cast<void*>(GetProcAddress(user32, "GetSystemMetrics")));
    }();
    return funktion;
}

BOOL CALLBACK ersterMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM ziel) {
    *reinterpret_cast<HMONITOR*>(ziel) = monitor;
    return FALSE;  // display 0 is the first one listed
}

// The pixel height of display 0, the first monitor the system lists: that of its current
// display mode, or of its rectangle when the mode cannot be read; 0 without a monitor.
std::int64_t hoeheVonBildschirmNull() {
    HMONITOR monitor = nullptr;
    EnumDisplayMonitors(nullptr, nullptr, ersterMonitor, reinterpret_cast<LPARAM>(&monitor));
    if (monitor == nullptr) return 0;
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return 0;
    DEVMODEW modus{};
    modus.dmSize = sizeof modus;
    if (EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &modus) &&
        modus.dmPelsHeight > 0)
        return modus.dmPelsHeight;
    return std::int64_t{info.rcMonitor.bottom} - info.rcMonitor.top;
}

}  // namespace

std::optional<double> windowsSystemskalaErfragen() {
    const GetSystemMetricsFunktion metrik = getSystemMetrics();
    if (metrik == nullptr) return std::nullopt;
    return windowsSystemskala(metrik(SM_CYSCREEN), hoeheVonBildschirmNull());
}

#else

std::optional<double> windowsSystemskalaErfragen() {
    return std::nullopt;
}

#endif

}  // namespace wirktafel

// Windows only: prints the client area of the top-level window titled "Wirktafel" in screen
// pixels, "x y width height", and ends with 0; ends with 1 when there is no such window. Under
// Wine without a window manager the X window of a Windows window holds its caption and border,
// which Wine draws itself; the tests of real windows ask this program where the content lies.
#include <windows.h>

#include <cstdio>

int main() {
    SetProcessDPIAware();  // physical pixels, whatever the display scale
    HWND fenster = FindWindowW(nullptr, L"Wirktafel");
    RECT innen{};
    POINT ecke{0, 0};
    if (fenster == nullptr || !GetClientRect(fenster, &innen) || !ClientToScreen(fenster, &ecke))
        return 1;
    std::printf("%ld %ld %ld %ld\n", ecke.x, ecke.y, innen.right - innen.left,
                innen.bottom - innen.top);
    return 0;
}

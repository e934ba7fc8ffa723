// The floor of a pointer step without a toolkit: a plain Xlib window of the surface's size that
// fills the box of 44 by 44 pixels around the pointer white and draws a square outline of 40 by
// 40 in it on every move (the moves that are queued already taken together, as toolkits do).
// The end-to-end benchmark (Fenstermessung.cpp) drives it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

int main() {
    Display* anzeige = XOpenDisplay(nullptr);
    if (anzeige == nullptr) return 1;
    const int schirm = DefaultScreen(anzeige);
    XSetWindowAttributes attribute{};
    attribute.background_pixmap = None;
    attribute.event_mask = ExposureMask | PointerMotionMask | StructureNotifyMask;
    const Window fenster =
        XCreateWindow(anzeige, RootWindow(anzeige, schirm), 0, 0, 400, 500, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attribute);
    XStoreName(anzeige, fenster, "XlibBoden");
    // The benchmark finds its window by the process id, as Qt's windows carry it.
    const long pid = getpid();
    XChangeProperty(anzeige, fenster, XInternAtom(anzeige, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    const GC weiss = XCreateGC(anzeige, fenster, 0, nullptr);
    XSetForeground(anzeige, weiss, WhitePixel(anzeige, schirm));
    const GC schwarz = XCreateGC(anzeige, fenster, 0, nullptr);
    XSetForeground(anzeige, schwarz, BlackPixel(anzeige, schirm));
    XMapWindow(anzeige, fenster);
    int kx = 178, ky = 228;
    for (;;) {
        XEvent e;
        XNextEvent(anzeige, &e);
        if (e.type == Expose) {
            if (e.xexpose.count == 0) {
                XFillRectangle(anzeige, fenster, weiss, 0, 0, 400, 500);
                XDrawRectangle(anzeige, fenster, schwarz, kx + 2, ky + 2, 39, 39);
            }
        } else if (e.type == MotionNotify) {
            while (XCheckTypedWindowEvent(anzeige, fenster, MotionNotify, &e)) {
            }
            XFillRectangle(anzeige, fenster, weiss, kx, ky, 44, 44);
            kx = e.xmotion.x - 22;
            ky = e.xmotion.y - 22;
            XFillRectangle(anzeige, fenster, weiss, kx, ky, 44, 44);
            XDrawRectangle(anzeige, fenster, schwarz, kx + 2, ky + 2, 39, 39);
            XFlush(anzeige);
        }
    }
}

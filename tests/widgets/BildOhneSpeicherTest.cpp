// The surface widget when no image of its size can be made: it keeps painting the last image
// (white where there is none), says so once on standard error, and does not crash.
#include <gmock/gmock.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryFile>
#include <cstdio>
#include <string>

#include "wirktafel/qt/Tafelwidget.h"

// Under AddressSanitizer an allocation beyond its largest size (the 10^15 bytes below) stops the
// program unless the allocator may answer null, as the C library does when memory runs out.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}

namespace wirktafel {
namespace {

// Standard error while it lives goes to a file; text() gives what was written.
struct FehlerMitschnitt {
    QTemporaryFile datei;
    int alt = -1;
    FehlerMitschnitt() {
        datei.open();
        std::fflush(stderr);
        alt = dup(2);
        dup2(datei.handle(), 2);
    }
    std::string text() {
        std::fflush(stderr);
        datei.seek(0);
        return datei.readAll().toStdString();
    }
    ~FehlerMitschnitt() {
        std::fflush(stderr);
        dup2(alt, 2);
        close(alt);
    }
};

// Paints the widget into a small image, as a frame would, and returns it.
QImage malen(Tafelwidget& widget) {
    QImage ziel(40, 40, QImage::Format_RGB32);
    ziel.fill(Qt::red);
    widget.render(&ziel);
    return ziel;
}

TEST(Tafelwidget, ImageTooLargeToMakeKeepsTheLastOneAndSaysSoOnce) {
    auto mal = NewMalflaeche();
    mal->NeuesRechteck(10, 10, 5, 5);
    Tafelwidget widget(mal);
    widget.resize(400, 500);
    const QImage vorher = malen(widget);
    ASSERT_EQ(vorher.pixel(0, 0), qRgb(0, 0, 0)) << "the frame";
    ASSERT_EQ(vorher.pixel(10, 10), qRgb(0, 0, 0)) << "the rectangle";
    ASSERT_EQ(vorher.pixel(5, 5), qRgb(255, 255, 255));

    FehlerMitschnitt fehler;
    // The largest widget Qt allows: its image would take about 10^15 bytes.
    widget.resize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    ASSERT_EQ(widget.width(), QWIDGETSIZE_MAX);
    for (int i = 0; i < 3; ++i) {
        const QImage nachher = malen(widget);
        EXPECT_EQ(nachher.pixel(10, 10), qRgb(0, 0, 0)) << "paint " << i << ": the last image";
        EXPECT_EQ(nachher.pixel(5, 5), qRgb(255, 255, 255)) << "paint " << i;
        widget.bildVeraltet();
    }
    const std::string text = fehler.text();
    EXPECT_THAT(text, testing::HasSubstr("no memory for a surface image"));
    EXPECT_EQ(text.find("no memory"), text.rfind("no memory")) << "said more than once: " << text;

    // Back to a size that fits, the image is made again from the surface.
    mal->NeuesRechteck(20, 20, 5, 5);
    widget.resize(400, 500);
    EXPECT_EQ(malen(widget).pixel(20, 20), qRgb(0, 0, 0));
}

TEST(Tafelwidget, ImageTooLargeBeforeAnyImageWasMadePaintsWhite) {
    auto mal = NewMalflaeche();
    Tafelwidget widget(mal);
    FehlerMitschnitt fehler;
    widget.resize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QImage bild = malen(widget);
    EXPECT_EQ(bild.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(bild.pixel(39, 39), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace wirktafel

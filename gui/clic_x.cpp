/*
 * Opens an X connection of its own and injects pointer events through XTest. The constructor
 * settles whether that can work, and without both a display and the extension Muovi and Clic
 * return having done nothing.
 */
#include "gui/clic_x.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace gui::prova {

namespace {
Display* D(void* d) { return static_cast<Display*>(d); }
}  // namespace

ClicX::ClicX() {
    Display* d = XOpenDisplay(nullptr);
    display_ = d;
    int evento = 0, errore = 0, maggiore = 0, minore = 0;
    pronto_ = d && XTestQueryExtension(d, &evento, &errore, &maggiore, &minore);
}

ClicX::~ClicX() {
    if (display_) XCloseDisplay(D(display_));
}

void ClicX::Muovi(int x, int y) {
    if (!pronto_) return;
    // Screen -1 is the one the pointer is on.
    XTestFakeMotionEvent(D(display_), -1, x, y, CurrentTime);
    XSync(D(display_), False);
}

void ClicX::Clic() {
    if (!pronto_) return;
    XTestFakeButtonEvent(D(display_), 1, True, CurrentTime);
    XTestFakeButtonEvent(D(display_), 1, False, CurrentTime);
    XSync(D(display_), False);
}

}  // namespace gui::prova

/*
 * Works the X server through one Xlib connection, for both looking and acting. open has to succeed
 * first, because the other methods use mDisplay unchecked. findGameWindow fills the box whose
 * window id and inside offsets showsPlayfield reads pixels by. Pointer and key events go to the
 * server as a whole, not to a window, so where they land depends on the pointer and the focus at
 * that moment.
 */
#include "tools/bench-desktop/DesktopDriver.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <set>

namespace zorbalt::bench {

namespace {

// X errors (a window gone between the query and the read) are expected
// while the program starts and ends; they must not end the benchmark.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

DesktopDriver::~DesktopDriver() {
    if (mDisplay != nullptr) XCloseDisplay(mDisplay);
}

bool DesktopDriver::open(const std::string& display, std::string& error) {
    mDisplay = XOpenDisplay(display.c_str());
    if (mDisplay == nullptr) {
        error = "cannot open X display " + display;
        return false;
    }
    int event = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(mDisplay, &event, &errorBase, &major, &minor)) {
        // The connection stays open here; the destructor closes it.
        error = "the X server has no XTest extension";
        return false;
    }
    // The handler holds for the whole process. Xlib's default one would exit on the first error;
    // with this one the failed call just returns zero or null.
    XSetErrorHandler(IgnoreXError);
    return true;
}

bool DesktopDriver::findGameWindow(WindowBox& out) {
    Window root = DefaultRootWindow(mDisplay), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(mDisplay, root, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(mDisplay, children[i], &attributes)) continue;
        if (attributes.map_state != IsViewable || attributes.width < 640) continue;
        // On equal areas the earlier window in the list stays.
        if (found && attributes.width * attributes.height <= out.width * out.height) continue;
        // insideX and insideY stay 0: the picture fills its own window.
        out = {children[i], attributes.x, attributes.y, attributes.width, attributes.height};
        found = true;
    }
    if (children != nullptr) XFree(children);
    return found;
}

bool DesktopDriver::showsPlayfield(const WindowBox& window) {
    // 40% down the window is inside the playfield at every scale: below the
    // menu bar, above the panel.
    XImage* row = XGetImage(mDisplay, window.id, window.insideX, window.insideY + window.height * 2 / 5,
                            unsigned(window.width), 1, AllPlanes, ZPixmap);
    if (row == nullptr) return false;
    std::set<unsigned long> colours;
    // Stops at the fourth colour; a 480 high window is read at row 192.
    for (int x = 0; x < window.width && colours.size() < 4; ++x) colours.insert(XGetPixel(row, x, 0));
    XDestroyImage(row);
    return colours.size() >= 4;
}

void DesktopDriver::moveTo(int x, int y) {
    XTestFakeMotionEvent(mDisplay, -1, x, y, CurrentTime);
    XFlush(mDisplay);
}

void DesktopDriver::click(int button) {
    XTestFakeButtonEvent(mDisplay, unsigned(button), True, CurrentTime);
    XTestFakeButtonEvent(mDisplay, unsigned(button), False, CurrentTime);
    XFlush(mDisplay);
}

void DesktopDriver::altKey(const char* keyName) {
    const KeyCode alt = XKeysymToKeycode(mDisplay, XK_Alt_L);
    const KeyCode key = XKeysymToKeycode(mDisplay, XStringToKeysym(keyName));
    XTestFakeKeyEvent(mDisplay, alt, True, CurrentTime);
    XTestFakeKeyEvent(mDisplay, key, True, CurrentTime);
    XTestFakeKeyEvent(mDisplay, key, False, CurrentTime);
    XTestFakeKeyEvent(mDisplay, alt, False, CurrentTime);
    // Waits until the server has handled all four events, so a caller's clock started after this
    // call leaves out their delivery.
    XSync(mDisplay, False);
}

}  // namespace zorbalt::bench

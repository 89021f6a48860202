// Asks an X window to close as a window manager does for its close box, Alt+F4 or a "Close"
// menu entry: a WM_PROTOCOLS client message naming WM_DELETE_WINDOW, sent to the window.
// Usage: close_window WINDOW_ID (decimal or 0x hex); the display comes from DISPLAY.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
        return 2;
    }
    char* End = nullptr;
    const unsigned long Window = std::strtoul(argv[1], &End, 0);
    if (!End || *End != '\0' || Window == 0) {
        std::fprintf(stderr, "close_window: not a window id: %s\n", argv[1]);
        return 2;
    }
    Display* Dpy = XOpenDisplay(nullptr);
    if (!Dpy) {
        std::fprintf(stderr, "close_window: cannot open the display\n");
        return 1;
    }
    XEvent Event{};
    Event.xclient.type = ClientMessage;
    Event.xclient.window = Window;
    Event.xclient.message_type = XInternAtom(Dpy, "WM_PROTOCOLS", False);
    Event.xclient.format = 32;
    Event.xclient.data.l[0] = long(XInternAtom(Dpy, "WM_DELETE_WINDOW", False));
    Event.xclient.data.l[1] = CurrentTime;
    const Status Sent = XSendEvent(Dpy, Window, False, NoEventMask, &Event);
    XSync(Dpy, False);
    XCloseDisplay(Dpy);
    if (!Sent) {
        std::fprintf(stderr, "close_window: the message was not sent\n");
        return 1;
    }
    return 0;
}

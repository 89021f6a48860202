/*
 * Watches the native X11 events for a window manager's request to close one window and answers it
 * with a callback. The constructor obtains two atoms and installs the filter only if both are
 * there; otherwise the object stays idle. CloseRequestTarget decodes an event from its arguments
 * alone, and the filter then compares the result with the watched widget's top-level window.
 */
#include "CloseRequests.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <cstdlib>
#include <cstring>

#if QUORVANE_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

#if QUORVANE_HAVE_XCB
// Waits for the server's answer. Zero is no valid atom and so stands for failure; the reply is
// allocated by xcb and must be freed here.
std::uint32_t InternAtom(xcb_connection_t* Connection, const char* Name) {
    const xcb_intern_atom_cookie_t Cookie =
        xcb_intern_atom(Connection, 0, std::uint16_t(std::strlen(Name)), Name);
    xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(Connection, Cookie, nullptr);
    if (!Reply) return 0;
    const std::uint32_t Atom = Reply->atom;
    std::free(Reply);
    return Atom;
}
#endif

}  // namespace

TCloseRequestWatch::TCloseRequestWatch(QWidget* Window, std::function<void()> OnRequest)
    : Window_(Window), OnRequest_(std::move(OnRequest)) {
#if QUORVANE_HAVE_XCB
    // Null where Qt does not run on X11, for example on Wayland.
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!X11 || !X11->connection()) return;
    Protocols_ = InternAtom(X11->connection(), "WM_PROTOCOLS");
    DeleteWindow_ = InternAtom(X11->connection(), "WM_DELETE_WINDOW");
    if (Protocols_ == 0 || DeleteWindow_ == 0) return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    Installed_ = true;
#endif
}

TCloseRequestWatch::~TCloseRequestWatch() {
    // The application object may already be gone, and its filter list with it.
    if (Installed_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TCloseRequestWatch::Supported() {
    return QUORVANE_HAVE_XCB;
}

std::uint32_t TCloseRequestWatch::CloseRequestTarget(const QByteArray& EventType,
                                                     const void* Message, std::uint32_t Protocols,
                                                     std::uint32_t DeleteWindow) {
#if QUORVANE_HAVE_XCB
    if (EventType != "xcb_generic_event_t" || !Message) return 0;
    const auto* Generic = static_cast<const xcb_generic_event_t*>(Message);
    // The high bit only says that the event was sent by another client, as a window manager's is.
    if ((Generic->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return 0;
    const auto* Client = static_cast<const xcb_client_message_event_t*>(Message);
    // Several protocols share this message type; the first data word tells which one is meant, so
    // other protocol messages pass through.
    if (Client->format != 32 || Client->type != Protocols || Client->data.data32[0] != DeleteWindow)
        return 0;
    return Client->window;
#else
    (void)EventType, (void)Message, (void)Protocols, (void)DeleteWindow;
    return 0;
#endif
}

bool TCloseRequestWatch::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) {
    const std::uint32_t Target = CloseRequestTarget(EventType, Message, Protocols_, DeleteWindow_);
    // internalWinId, unlike winId, does not create a native window as a side effect.
    if (Target == 0 || !Window_ || !Window_->window()->internalWinId()) return false;
    if (Target != std::uint32_t(Window_->window()->internalWinId())) return false;
    // Not from inside the window system's event handling: the request may close windows.
    QMetaObject::invokeMethod(Window_.data(), OnRequest_, Qt::QueuedConnection);
    // True stops the event here, so Qt does not also act on the close request.
    return true;
}

#pragma once
// The window manager's close request (the close box, Alt+F4, a "Close" entry of its menu) for a
// window that a modal window blocks never reaches that window: the toolkit drops it. While a
// TCloseRequestWatch lives, it hears those requests for one window and hands them on. It works
// on X11, where the request is a WM_PROTOCOLS client message naming WM_DELETE_WINDOW; on any
// other window system it hears nothing.
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

class TCloseRequestWatch : public QAbstractNativeEventFilter {
public:
    // OnRequest runs from the event loop, soon after a close request for Window's top-level
    // window has arrived.
    TCloseRequestWatch(QWidget* Window, std::function<void()> OnRequest);
    ~TCloseRequestWatch() override;
    TCloseRequestWatch(const TCloseRequestWatch&) = delete;
    TCloseRequestWatch& operator=(const TCloseRequestWatch&) = delete;

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;

    // Whether the program was built to hear the requests on X11.
    static bool Supported();
    // The X window a native event asks to close, 0 when it is no close request: a client
    // message of type Protocols whose first word is DeleteWindow (the two atoms).
    static std::uint32_t CloseRequestTarget(const QByteArray& EventType, const void* Message,
                                            std::uint32_t Protocols, std::uint32_t DeleteWindow);

private:
    QPointer<QWidget> Window_;
    std::function<void()> OnRequest_;
    std::uint32_t Protocols_ = 0;
    std::uint32_t DeleteWindow_ = 0;
    bool Installed_ = false;
};

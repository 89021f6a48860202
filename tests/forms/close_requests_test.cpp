// Which native events are the window manager's request to close a window: on X11 a client
// message of type WM_PROTOCOLS whose first word is WM_DELETE_WINDOW, as the protocol lays it
// out on the wire.
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdint>
#include <ostream>

#include "CloseRequests.h"

namespace {

constexpr std::uint32_t Protocols = 301, DeleteWindow = 302, TakeFocus = 303, Window = 0x2a00007;

// A client message event: 32 bytes, as the X server sends it.
struct WireClientMessage {
    std::uint8_t ResponseType = 33;
    std::uint8_t Format = 32;
    std::uint16_t Sequence = 7;
    std::uint32_t Window = ::Window;
    std::uint32_t Type = Protocols;
    std::uint32_t Data[5] = {DeleteWindow, 0, 0, 0, 0};
};
static_assert(sizeof(WireClientMessage) == 32);

struct RequestCase {
    const char* Name;
    const char* EventType;
    WireClientMessage Message;
    std::uint32_t Target;  // 0: no close request
};
void PrintTo(const RequestCase& C, std::ostream* Out) {
    *Out << C.Name;
}

WireClientMessage With(void (*Change)(WireClientMessage&)) {
    WireClientMessage M;
    Change(M);
    return M;
}

class CloseRequest : public testing::TestWithParam<RequestCase> {};

TEST_P(CloseRequest, IsTheDeleteWindowProtocolMessageOnly) {
    if (!TCloseRequestWatch::Supported()) GTEST_SKIP() << "built without the X protocol library";
    const RequestCase& C = GetParam();
    EXPECT_EQ(TCloseRequestWatch::CloseRequestTarget(QByteArray(C.EventType), &C.Message, Protocols,
                                                     DeleteWindow),
              C.Target);
}

INSTANTIATE_TEST_SUITE_P(
    X11, CloseRequest,
    testing::Values(RequestCase{"DeleteWindow", "xcb_generic_event_t", {}, Window},
                    // as a window manager sends it, with the "sent by a client" bit
                    RequestCase{"SentDeleteWindow", "xcb_generic_event_t",
                                With([](WireClientMessage& M) { M.ResponseType = 33 | 0x80; }),
                                Window},
                    RequestCase{"TakeFocus", "xcb_generic_event_t",
                                With([](WireClientMessage& M) { M.Data[0] = TakeFocus; }), 0},
                    RequestCase{"OtherMessageType", "xcb_generic_event_t",
                                With([](WireClientMessage& M) { M.Type = TakeFocus; }), 0},
                    RequestCase{"EightBitFormat", "xcb_generic_event_t",
                                With([](WireClientMessage& M) { M.Format = 8; }), 0},
                    RequestCase{"KeyPress", "xcb_generic_event_t",
                                With([](WireClientMessage& M) { M.ResponseType = 2; }), 0},
                    RequestCase{"OtherWindowSystem", "windows_generic_MSG", {}, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace

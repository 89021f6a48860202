#include "ErrorText.h"

#include "Errors.h"

std::string ErrorBoxText(const std::string& Message) {
    // Any character outside ASCII ends in a byte of 0x80 or more, so the last byte decides.
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > 46) return Message + ".";
    return Message;
}

std::string WholeMessage(const std::exception& E) {
    const auto* Own = dynamic_cast<const Exception*>(&E);
    return Own ? Own->Message() : std::string(E.what());
}

std::string ShownErrorText(const std::exception& E) {
    if (dynamic_cast<const EAbort*>(&E)) return "";
    return ErrorBoxText(WholeMessage(E));
}

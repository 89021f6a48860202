#pragma once
// Runs an event handler of a form or control so that an error it raises goes to the
// application's error display instead of into the toolkit's event loop.
#include <functional>
#include "Application.h"
#include "Types.h"

inline void RunHandler(const std::function<void(TObject* Sender)>& Handler, TObject* Sender) {
    if (!Handler) return;
    if (Application) {
        Application->Guard([&] { Handler(Sender); });
        return;
    }
    try {
        Handler(Sender);
    } catch (...) {
        // Without an application there is no error display; the event is dropped.
    }
}

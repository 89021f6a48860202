#include "FontSetUp.h"

#if QUORVANE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

TFontSetUp::TFontSetUp() {
#if QUORVANE_HAVE_FONTCONFIG
    // The library keeps the first configuration loaded as its current one; the toolkit's own
    // initialisation later finds it there and loads nothing more.
    Loader_ = std::thread([] { FcInit(); });
#endif
}

TFontSetUp::~TFontSetUp() {
    Wait();
}

void TFontSetUp::Wait() {
    if (Loader_.joinable()) Loader_.join();
}

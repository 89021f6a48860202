#pragma once
// The font configuration (tens of files of XML to read and parse, a third of what the program
// does before its first window appears) loads on a thread of its own while the toolkit
// connects to the display, not at the first text a window lays out.
#include <thread>

class TFontSetUp {
public:
    TFontSetUp();   // starts loading the configuration the toolkit's font database asks for
    ~TFontSetUp();  // waits for it
    TFontSetUp(const TFontSetUp&) = delete;
    TFontSetUp& operator=(const TFontSetUp&) = delete;

    // Waits until the configuration is loaded. Called before anything lays out text: the
    // toolkit asking for it in the meantime would load a second copy instead of waiting.
    void Wait();

private:
    std::thread Loader_;
};

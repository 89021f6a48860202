#pragma once
// The design of the program's three windows, for every front end: each window's caption, size
// and first position, and each control's rectangle (client-area pixels at 96 pixels per inch)
// and text. The desktop windows (Unit1, Unit3, Unit5) are built from it; the web page's HTML
// and CSS values are written from it when the page is built (web/tools/fill-design-texts.mjs).
#include <span>
#include <string_view>

#include "PortraitDrawing.h"
#include "ShownTexts.h"

struct ControlDesign {
    const char* Name;  // the control's name in its window: "BitBtn1", "Memo1", ...
    int Left, Top, Width, Height;
    const char* Text;  // its caption or first text; nullptr: none
};

struct WindowDesign {
    const char* Name;  // "Form1", "Form3", "Form5"
    const char* Caption;
    // Either the outer size (a sizeable window, whose client area is what the frame leaves) or
    // the client size (a tool window); the other pair is 0.
    int OuterWidth, OuterHeight;
    int ClientWidth, ClientHeight;
    // Centred on the screen when first shown, or else first shown at Left, Top.
    bool Centred;
    int Left, Top;
    std::span<const ControlDesign> Controls;
};

// The main window's controls, in the order the window declares them.
inline constexpr ControlDesign MainWindowControls[] = {
    {"BitBtn1", 514, 8, 89, 33, "Go!"},
    {"Memo1", 8, 136, 161, 193, nullptr},
    {"Memo2", 176, 136, 161, 193, nullptr},
    {"BitBtn2", 514, 48, 89, 33, "Портрет"},
    // The captions and headings are kept letter for letter as the program has always shown
    // them: "Помошь", "Решние", and the "y`(x)=y y(0)=1" headings, which are not the equations
    // solved.
    {"Label1", 144, 16, 240, 64,
     "Решние задачи Коши для системы дифференциальных уравнений первого порядка методом "
     "Рунге-Кутты 3-го порядка"},
    {"BitBtn3", 514, 296, 89, 33, "Выход"},
    {"Label2", 72, 96, 39, 32, "y`(x)=y y(0)=1"},
    {"BitBtn4", 514, 88, 89, 33, "Помошь"},
    {"BitBtn5", 514, 128, 89, 33, "Очистить"},
    {"Bevel1", 16, 8, 473, 81, nullptr},
    {"Edit1", 513, 192, 89, 21, DefaultEpsText},
    {"Edit2", 513, 240, 89, 21, DefaultHMinText},
    {"Label4", 513, 176, 50, 13, "Точность:"},
    {"Label5", 513, 224, 49, 13, "Мин. шаг:"},
    {"Bevel4", 505, 168, 105, 113, nullptr},
    {"Label6", 232, 96, 37, 32, "z`(x)=z z(0)=1"},
    {"Memo3", 344, 136, 155, 193, nullptr},
    {"Label3", 392, 96, 43, 32, "w`(x)=w w(0)=1"},
};

inline constexpr WindowDesign MainWindowDesign{
    "Form1",           "Метод Рунге-Кутты для системы дифф. уравнений", 621, 373, 0, 0, true, 0, 0,
    MainWindowControls};

// The example window's controls; the list's design text is the one line "Memo1".
inline constexpr ControlDesign ExampleWindowControls[] = {
    {"Memo1", 16, 48, 153, 193, "Memo1\r\n"},
    {"Label6", 74, 16, 36, 16, "exp(x)"},
    {"BitBtn1", 16, 264, 153, 25, "Закрыть"},
};

inline constexpr WindowDesign ExampleWindowDesign{
    "Form3", "Пример", 0, 0, 184, 308, false, 598, 195, ExampleWindowControls};

inline constexpr WindowDesign PortraitWindowDesign{
    "Form5", "Фазовый портрет системы", 0, 0, PortraitClientWidth, PortraitClientHeight, true, 0, 0,
    {}};

inline constexpr const WindowDesign* WindowDesigns[] = {&MainWindowDesign, &ExampleWindowDesign,
                                                        &PortraitWindowDesign};

// The control of Window named Name; a name that is not there does not compile where the
// lookup is a constant expression, and throws otherwise.
constexpr const ControlDesign& DesignOf(const WindowDesign& Window, std::string_view Name) {
    for (const ControlDesign& Control : Window.Controls)
        if (Name == Control.Name) return Control;
    throw "no such control in the window's design";
}

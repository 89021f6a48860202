#pragma once
// Texts the program shows that more than one front end needs.
#include <string>

// The design texts of the accuracy box "Точность:" and the minimum-step box "Мин. шаг:".
inline constexpr const char* DefaultEpsText = "0,000001";
inline constexpr const char* DefaultHMinText = "0,001";

// A design text above with Separator in place of its comma: the defaults of a run without
// windows, which follow the user's locale so that they always read, where the boxes keep the
// texts they were designed with.
inline std::string DesignTextWithSeparator(const char* DesignText, char Separator) {
    std::string Text = DesignText;
    for (char& C : Text)
        if (C == ',') C = Separator;
    return Text;
}

// The phase portrait window's tooltip.
inline constexpr const char* PortraitHint =
    "Щелчок — нарисовать портрет, двойной щелчок — закрыть окно.";

#pragma once
// Texts the program shows that more than one front end needs.

// The design texts of the accuracy box "Точность:" and the minimum-step box "Мин. шаг:", which
// are also what a run without windows reads when it is given none.
inline constexpr const char* DefaultEpsText = "0,000001";
inline constexpr const char* DefaultHMinText = "0,001";

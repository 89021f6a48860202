#pragma once
// The captions of the own system's plots of the error and of the step against x, and what the
// plots' hints say of their lines and marks. No toolkit.

// Each variable against x and the phase plane: lines through every accepted pass from x0,
// marks at the output points.
inline constexpr const char* OwnCurvesHint =
    "Линии проведены через каждый принятый шаг от x0, значки — точки вывода.";
inline constexpr const char* OwnStartMark = "начало (x0)";
inline constexpr const char* OwnOutputMarks = "точки вывода";

// The estimated error of each variable at the output points, on a logarithmic axis.
inline constexpr const char* OwnErrorTab = "Погрешность";
inline constexpr const char* OwnErrorName = "Оценка погрешности от x";
inline constexpr const char* OwnErrorAxis = "оценка погрешности";
inline constexpr const char* OwnErrorHint =
    "Оценка погрешности каждой переменной в точках вывода (по эталонному решению); точки, где "
    "её нельзя оценить или она равна нулю, пропущены.";

// The accepted step against x, on a logarithmic axis, the passes accepted only because the
// step had reached the minimum step marked.
inline constexpr const char* OwnStepTab = "Шаг";
inline constexpr const char* OwnStepName = "Принятый шаг от x";
inline constexpr const char* OwnStepAxis = "шаг h";
inline constexpr const char* OwnStepLine = "принятый шаг";
inline constexpr const char* OwnMinimumStepMarks = "принят только на минимальном шаге";
inline constexpr const char* OwnStepHint =
    "Шаг каждого принятого прохода; треугольники — проходы, принятые только потому, что шаг "
    "дошёл до минимального, без заданной точности. Последний проход отрезка, укороченный до "
    "точки вывода меньше мин. шага, не показан (его шаг — в таблице).";

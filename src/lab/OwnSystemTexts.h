#pragma once
// Every text of the own-system window and of the web page that does the same: captions, labels,
// the names assistive technology reads, messages, and the table's and plots' texts. Both front
// ends take them from here, so the two cannot drift apart. No toolkit.
#include <string>

#include "SystemTableText.h"

// The window (and the page's title).
inline constexpr const char* OwnWindowTitle = "Своя система уравнений";

// The text a first start shows in the editor: the program's own system with a short note on
// what to change. The settings in it match the boxes' first values.
extern const char* const OwnStartText;

// The editor and the error under it.
inline constexpr const char* OwnEditorLabel = "Система:";
inline constexpr const char* OwnEditorName = "Текст системы";
inline constexpr const char* OwnMessageName = "Сообщение о системе";
inline constexpr const char* OwnPlaceName = "Место ошибки";
// What the message line says when the text reads.
inline constexpr const char* OwnTextReads = "Система записана без ошибок.";
// "Строка 3, столбец 7: ожидается ')'"; the message alone for an error of the whole text
// (line 0).
std::string OwnErrorMessage(int Line, int Column, const std::string& Message);
// "3:7" in the status line beside the editor, "" for the whole text.
std::string OwnPlaceText(int Line, int Column);

// The boxes. The accuracy and the minimum step start with the main window's design texts
// (ShownTexts.h); the end point and the output step with the built-in system's.
inline constexpr const char* OwnEpsLabel = "Точность:";
inline constexpr const char* OwnHMinLabel = "Мин. шаг:";
inline constexpr const char* OwnToLabel = "Конец отрезка:";
inline constexpr const char* OwnEveryLabel = "Вывод через:";
inline constexpr const char* OwnSchemeLabel = "Схема:";
inline constexpr const char* OwnToStartText = "101";
inline constexpr const char* OwnEveryStartText = "1";
// The two schemes, in the order of the list.
inline constexpr const char* OwnSchemeFromHalf = "учебная (второй полушаг от середины)";
inline constexpr const char* OwnSchemeFromStart = "как в главном окне";
inline constexpr const char* OwnSolveButton = "Решить";
// The schemes in the study's legend, where the list's words do not fit.
inline constexpr const char* OwnSchemeFromHalfShort = "учебная";
inline constexpr const char* OwnSchemeFromStartShort = "главное окно";
// A box whose text is not a number: "Точность: ожидается число".
std::string OwnBoxError(const char* Label, const std::string& Message);

// The tabs of the results.
inline constexpr const char* OwnTableTab = "Таблица";
inline constexpr const char* OwnCurvesTab = "Графики от x";
inline constexpr const char* OwnPhaseTab = "Фазовая плоскость";
inline constexpr const char* OwnStudyTab = "Сходимость";

// The table on screen. Beside each variable its correct digits; the estimated error is the
// digits cell's tooltip. The saved and copied table is the command line's (SystemTableText.h).
inline constexpr const char* OwnTableName = "Таблица результатов";
inline constexpr const char* OwnXHeader = "x";
// "верных цифр y": the header of the correct digits of y (not of the digits printed).
std::string OwnDigitsHeader(const std::string& Name);
// "доказано цифр y": the header of the digits of y that its proven box proves (with the
// proof asked for); its cell's tooltip is the box, printed outwards as the command line prints it.
std::string OwnProvenHeader(const std::string& Name);
inline constexpr const char* OwnProvenHeaderTip =
    "Число значащих цифр из 15 выведенных, которые доказаны: точное решение системы, как она "
    "записана, лежит в рамке из подсказки ячейки; «?» — здесь ничего не доказано";
// The error plot's line of the bound the box proves on y's error: "доказанная граница y".
std::string OwnProvenBoundLine(const std::string& Name);
// The proven cell's tooltip: the box [Lo; Hi] (OutwardText's).
std::string OwnProvenBoxTooltip(const std::string& Lo, const std::string& Hi);
inline constexpr const char* OwnNothingProvenTooltip = "Здесь ничего не доказано";
// The box that asks for the proof, off by default: it costs a run of its own.
inline constexpr const char* OwnProveLabel = "Доказать цифры";
inline constexpr const char* OwnProveTip =
    "Рядом с верными цифрами показать доказанные: отдельный расчёт интервальным методом рядов "
    "Тейлора, рамки которого заведомо содержат точное решение (дороже обычного расчёта)";
// The headers' tooltips: what each column holds.
inline constexpr const char* OwnXHeaderTip = "Точка вывода x";
inline constexpr const char* OwnValueHeaderTip = "Значение переменной в точке x";
inline constexpr const char* OwnDigitsHeaderTip =
    "Число верных значащих цифр из 15 выведенных — по эталонному решению; оценка погрешности — "
    "в подсказке ячейки";
inline constexpr const char* OwnPassesHeaderTip =
    "Число проходов на отрезке от предыдущей точки вывода до этой";
inline constexpr const char* OwnRejectedHeaderTip =
    "Сколько проходов этого отрезка не принято (шаг уменьшен вдвое)";
inline constexpr const char* OwnAtMinimumStepHeaderTip =
    "Сколько проходов принято только потому, что шаг дошёл до мин. шага, а не потому, что "
    "точность достигнута: на них заданная точность не обеспечена";
inline constexpr const char* OwnSmallestStepHeaderTip =
    "Наименьший шаг h на этом отрезке, кроме шага последнего прохода (6 значащих цифр; все — "
    "в подсказке ячейки и в CSV)";
inline constexpr const char* OwnLargestStepHeaderTip =
    "Наибольший шаг h на этом отрезке, кроме шага последнего прохода (6 значащих цифр; все — "
    "в подсказке ячейки и в CSV)";
inline constexpr const char* OwnClosingStepHeaderTip =
    "Шаг последнего прохода отрезка: он укорачивается до остатка отрезка и потому может быть "
    "меньше мин. шага (6 значащих цифр; все — в подсказке ячейки и в CSV)";
// A step as the table shows it: 6 significant digits of the row's full text ("0,0015625" for
// "0,00156250000000022", "4,33681E-19" for "4,33680868994202E-19"), with the separator in force;
// a text that is not a number is shown as it is.
std::string OwnShortStep(const std::string& Full);
// "точное y", "истинная ошибка y": the exact solution typed (exact y = ...) and |y - exact|.
std::string OwnExactHeader(const std::string& Name);
std::string OwnTrueErrorHeader(const std::string& Name);
inline constexpr const char* OwnExactHeaderTip =
    "Точное решение, записанное в тексте строкой exact, в точке x";
inline constexpr const char* OwnTrueErrorHeaderTip =
    "Истинная ошибка: модуль разности значения и точного решения";
inline constexpr const char* OwnPassesHeader = "проходов";
inline constexpr const char* OwnRejectedHeader = "отвергнуто";
inline constexpr const char* OwnSmallestStepHeader = "мин. шаг";
inline constexpr const char* OwnLargestStepHeader = "макс. шаг";
// The two statistics that say where the accuracy asked for was not reached and which step is
// the closing pass's (the file's at_hmin and hlast, SystemTableText.h): after «отвергнуто» and
// after «макс. шаг».
inline constexpr const char* OwnAtMinimumStepHeader = "на мин. шаге";
inline constexpr const char* OwnClosingStepHeader = "последний шаг";
// A step cell's tooltip, all 15 digits: "Шаг: 0,00156250000000022".
std::string OwnStepTooltip(const std::string& StepText);
// The note beside the results once the text or a box has changed after the run that made
// them; the table is greyed meanwhile.
inline constexpr const char* OwnStaleResults = "Результаты для прежнего текста";
// The digits cell's tooltip: "Оценка погрешности: 1,23E-7", or why there is no figure.
std::string OwnErrorTooltip(const ValueAccuracy& Accuracy, bool Estimated);
// The tooltip of x0's digits: the initial values are where the run starts, exactly.
inline constexpr const char* OwnStartValueTooltip =
    "Начальное значение: расчёт начинается точно с него, погрешность 0.";
inline constexpr const char* OwnCopyButton = "Копировать таблицу";
inline constexpr const char* OwnSaveTableButton = "Сохранить таблицу…";
inline constexpr const char* OwnTableFilter = "Таблица CSV (*.csv)";
// The line under the results while the table is written, and once it is: "Таблица сохраняется
// в файл table.csv…", "Таблица сохранена в файл table.csv." (a failure says OwnSaveFailed).
std::string OwnTableSaving(const std::string& FileName);
std::string OwnTableSaved(const std::string& FileName);
// The same line while Копировать таблицу makes the table's text, and once it is on the clipboard.
inline constexpr const char* OwnTableCopying = "Таблица копируется в буфер обмена…";
inline constexpr const char* OwnTableCopied = "Таблица скопирована в буфер обмена.";
// The status under the results: "Точек: 101, проходов: 1234, время: 0,12 с".
std::string OwnRunSummary(long Points, unsigned long long Passes, double Seconds);
// The run ended early: "Расчёт остановлен на x = 12: <message>".
std::string OwnRunStopped(const std::string& XText, const std::string& Message);
inline constexpr const char* OwnRunCancelled = "Расчёт отменён; показаны точки до отмены.";

// The plots. Each has a name for assistive technology, and the data behind it is the table.
inline constexpr const char* OwnCurvesName = "Графики переменных от x";
inline constexpr const char* OwnPhaseName = "Фазовая плоскость";
inline constexpr const char* OwnStudyName = "Сходимость: погрешность от числа проходов";
inline constexpr const char* OwnPlotAlternative = "Данные графика — в таблице результатов.";
inline constexpr const char* OwnPhaseXLabel = "По горизонтали:";
inline constexpr const char* OwnPhaseYLabel = "По вертикали:";
inline constexpr const char* OwnSavePlotButton = "Сохранить график…";
inline constexpr const char* OwnResetZoomButton = "Весь график";
inline constexpr const char* OwnPlotFilter = "Рисунок PNG (*.png);;Рисунок SVG (*.svg)";
inline constexpr const char* OwnZoomHint =
    "Колесо мыши — масштаб, перетаскивание — сдвиг, двойной щелчок — весь график.";

// The convergence study.
inline constexpr const char* OwnStudyButton = "Исследовать сходимость";
inline constexpr const char* OwnStudyXAxis = "проходов";
inline constexpr const char* OwnStudyYAxis = "наибольшая погрешность";
// The progress window's button, for a run and for the study.
inline constexpr const char* OwnCancelButton = "Отмена";
// The progress window of the study: the reference first, then the runs done of all.
inline constexpr const char* OwnStudyCaption = "Исследование сходимости";
inline constexpr const char* OwnStudyReferenceProgress = "Эталонное решение…";
// "Расчётов выполнено: 12 из 46".
std::string OwnStudyProgress(std::size_t Done, std::size_t Total);
inline constexpr const char* OwnStudyCancelled = "Исследование сходимости отменено.";
inline constexpr const char* OwnStudyHint =
    "Расчёт повторяется с постоянными шагами и с разной точностью, обеими схемами, на всех "
    "ядрах; погрешность — наибольшая по всем точкам, против эталонного решения.";
// Why a line of the study has no slope: too few of its runs ended with a known error, or some
// of them were stopped (too many passes).
inline constexpr const char* OwnSlopeFewPoints = "меньше трёх точек";
inline constexpr const char* OwnSlopeStopped = "расчёты остановлены";
// A fitted slope with two decimals and the decimal separator in force: "-2,98"; "?" for none.
std::string OwnSlopeText(bool Known, double Slope);
// A line of the log–log plot: "учебная, шаг: наклон -2,98" (fixed steps) or "главное окно, eps:
// наклон -0,98" (accuracies); Sweep is "step" or
// "eps" as the study's table names it, Slope the fitted slope as text.
std::string OwnStudyLineName(const char* SchemeLabel, const std::string& Sweep,
                             const std::string& SlopeText);

// The menus and their items (with & before the key letter on the desktop).
inline constexpr const char* OwnFileMenu = "&Файл";
inline constexpr const char* OwnOpenItem = "&Открыть…";
inline constexpr const char* OwnSaveItem = "&Сохранить";
inline constexpr const char* OwnSaveAsItem = "Сохранить &как…";
inline constexpr const char* OwnCloseItem = "&Закрыть";
inline constexpr const char* OwnExamplesMenu = "&Примеры";
inline constexpr const char* OwnSystemFilter = "Система уравнений (*.txt)";
inline constexpr const char* OwnUntitled = "без имени";
// An example's name: its first line, a comment ("# Гармонический осциллятор" gives
// "Гармонический осциллятор"); "" when the text starts otherwise. The menu of examples and the
// window's title after an example is loaded show it.
std::string OwnExampleName(const std::string& Text);
// The window's title with the file's name, and "*" after it while it has unsaved changes:
// "Своя система уравнений — lorenz.txt*"; FileName is an example's name for an example.
std::string OwnTitleWithFile(const std::string& FileName, bool Modified);

// Closing with unsaved changes.
inline constexpr const char* OwnUnsavedQuestion = "Текст системы изменён. Сохранить изменения?";
// A file that could not be read or written: "Не удалось открыть файл lorenz.txt: ...".
std::string OwnOpenFailed(const std::string& FileName, const std::string& Reason);
std::string OwnSaveFailed(const std::string& FileName, const std::string& Reason);
inline constexpr const char* OwnWriteFailed = "запись не удалась";

// The help: the menu, and its item (F1) that opens the help at this window's section
// (HelpOwnSystemSection, HelpText.h).
inline constexpr const char* OwnHelpMenu = "&Справка";
inline constexpr const char* OwnHelpItem = "&Справка по окну";

// The link in the help window and the shortcut of every window.
inline constexpr const char* OwnHelpLink = "Своя система уравнений (Ctrl+L)";
inline constexpr const char* OwnShortcutText = "Ctrl+L";

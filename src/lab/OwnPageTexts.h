#pragma once
// The texts only the web page of the own system shows, beside those it shares with the
// window (OwnSystemTexts.h): what stands for the window's menus and files in a browser.
// No toolkit.
#include "OwnSystemTexts.h"

// The link back to the main page.
inline constexpr const char* OwnPageToMain = "Главное окно";
// The link that carries the system in the address (nothing is sent anywhere).
inline constexpr const char* OwnPageShareButton = "Ссылка на систему";
inline constexpr const char* OwnPageShareLabel = "Ссылка (текст системы в самой ссылке):";
inline constexpr const char* OwnPageShareCopied = "Ссылка скопирована.";
// The examples' list: its first entry keeps the text as it is.
inline constexpr const char* OwnPageExampleNone = "—";
// A table too long for the screen shows its first rows; the file has all of them.
inline constexpr const char* OwnPageTableCut =
    "На экране первые строки таблицы; все строки — в файле CSV.";
// The file the table is saved as.
inline constexpr const char* OwnPageCsvName = "system.csv";
// The progress window's button, as the desktop's progress window names it.
inline constexpr const char* OwnPageCancel = OwnCancelButton;
// The help (HelpText.cpp) opened at the own-system section: by F1 and by this button.
inline constexpr const char* OwnPageHelpButton = "?";
inline constexpr const char* OwnPageHelpClose = "Закрыть";
// Results of a text since changed stay, greyed, under this note until the next Решить.
inline constexpr const char* OwnPageStale = OwnStaleResults;
// A link whose system does not read: the text that was there stays.
inline constexpr const char* OwnPageLinkDamaged =
    "Ссылка повреждена: текст системы в ней не читается; оставлен прежний текст.";
inline constexpr const char* OwnPageTableCopied = "Таблица скопирована.";
// On a phone the table shows x, the values and their digits; the steps' statistics behind this.
inline constexpr const char* OwnPageStatsSwitch = "Статистика шагов";
// A plot saved as SVG beside the PNG of «Сохранить график…».
inline constexpr const char* OwnPageSaveSvgButton = "Сохранить SVG";

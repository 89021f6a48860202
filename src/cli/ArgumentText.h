#pragma once
// The command line's arguments are bytes; a file name need not be valid UTF-8. The option
// parser works on text, so every argument goes through it as NameBytes carries a file name
// (src/files): it comes out exactly as it went in.
#include <QString>
#include <QStringList>
#include <string>

QString ArgumentToText(const std::string& Bytes);
std::string TextToArgument(const QString& Text);

// Argv[0 ... Argc - 1], each through ArgumentToText.
QStringList ArgumentList(int Argc, const char* const* Argv);

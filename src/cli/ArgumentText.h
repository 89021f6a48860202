#pragma once
// The command line's arguments are bytes; a file name need not be valid UTF-8. The option
// parser works on text, so each byte that is not part of a valid UTF-8 sequence is carried
// through it as a lone low surrogate U+DC80 ... U+DCFF, which no valid text holds, and turned
// back into that byte afterwards: every argument comes out exactly as it went in.
#include <QString>
#include <QStringList>
#include <string>

QString ArgumentToText(const std::string& Bytes);
std::string TextToArgument(const QString& Text);

// Argv[0 ... Argc - 1], each through ArgumentToText.
QStringList ArgumentList(int Argc, const char* const* Argv);

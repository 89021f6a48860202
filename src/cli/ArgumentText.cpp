/*
 * Carries an argument's bytes into a QString and back through the UTF-16 form of NameBytes, so
 * that text handed to the option parser can be turned into bytes again.
 */
#include "ArgumentText.h"

#include "NameBytes.h"

QString ArgumentToText(const std::string& Bytes) {
    return QString::fromStdU16String(NameBytesToText(Bytes));
}

std::string TextToArgument(const QString& Text) {
    return NameTextToBytes(Text.toStdU16String());
}

QStringList ArgumentList(int Argc, const char* const* Argv) {
    QStringList List;
    for (int I = 0; I < Argc; ++I) List << ArgumentToText(Argv[I]);
    return List;
}

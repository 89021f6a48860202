#include "EvalCommand.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "ErrorText.h"
#include "Expression.h"
#include "LanguageError.h"
#include "RealToText.h"
#include "ProgramMessages.h"
#include "SourceText.h"

namespace {

// The bytes lie lowest first, so they are walked from 9 down to 0: 1.0 gives 3FFF8000000000000000.
std::string BitsText(Extended Value) {
    unsigned char Bytes[10];
    std::memcpy(Bytes, &Value, sizeof Bytes);
    static const char Hex[] = "0123456789ABCDEF";
    std::string Text;
    for (int I = 9; I >= 0; --I) {
        Text += Hex[Bytes[I] >> 4];
        Text += Hex[Bytes[I] & 15];
    }
    return Text;
}

// One expression: its value line, or its message with the place ("NAME:LINE:COLUMN: message").
// A message goes to Errors; with no Errors (a stream of expressions) it is written to Out in
// the value's place, so that the answers line up with their inputs: a value line has a tab,
// a message none.
bool Answer(const std::string& Text, int LineNumber, const std::string& Name, Extended X,
            std::FILE* Out, std::FILE* Errors) {
    try {
        const Extended Value = ReadConstantText(Text, X);
        std::fprintf(Out, "%s\t%s\n", RealToText(Value).c_str(), BitsText(Value).c_str());
        return true;
    } catch (const ELanguageError& E) {
        const ELanguageError Placed(E.Line() > 0 ? LineNumber : 0, E.Column(), E.Text());
        if (Errors)
            PrintMessage(Errors, Placed.WithPlace(Name));
        else
            std::fprintf(Out, "%s\n", Placed.WithPlace(Name).c_str());
        return false;
    }
}

}  // namespace

int RunEvalCommand(const EvalOptions& Options, std::FILE* In, std::FILE* Out, std::FILE* Errors) {
    errno = 0;
    Extended X = 0;
    if (Options.XText) {
        try {
            X = ReadConstantText(*Options.XText);
        } catch (const ELanguageError& E) {
            PrintMessage(Errors, "--x '" + *Options.XText + "': " + E.Text());
            return 1;
        }
    }
    bool AllAnswered = true;
    int WriteCause = 0;  // errno of a write that failed
    if (Options.Expression != "-") {
        AllAnswered = Answer(Options.Expression, 1, "--eval", X, Out, Errors);
    } else {
        std::string Line;
        int Number = 0;
        for (int C; (C = std::fgetc(In)) != EOF || !Line.empty();) {
            if (C != EOF && C != '\n') {
                // A line longer than any expression may be is answered as too long, unread.
                if (Line.size() <= MaxLineCharacters * 4) Line += static_cast<char>(C);
                continue;
            }
            AllAnswered = Answer(Line, ++Number, "-", X, Out, nullptr) && AllAnswered;
            // Each answer as soon as its line is read, for a program that asks line by line.
            if (std::fflush(Out) != 0) {
                WriteCause = errno ? errno : EIO;
                break;
            }
            Line.clear();
            if (C == EOF) break;
        }
    }
    errno = 0;
    if (!WriteCause && (std::fflush(Out) != 0 || std::ferror(Out)))
        WriteCause = errno ? errno : EIO;
    if (WriteCause) {
        PrintMessage(Errors, ErrorBoxText(std::string("Cannot write the values: ") +
                                          std::strerror(WriteCause)));
        return 1;
    }
    return AllAnswered ? 0 : 1;
}

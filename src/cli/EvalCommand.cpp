/*
 * Evaluates either the one expression in the options or each line of the input, writing a value's
 * text and bit pattern to Out or a placed message to Errors. The value of x is read once, before
 * the first expression, and shared by all of them. A failing expression sets the exit status to 1
 * but does not stop the lines after it.
 */
#include "EvalCommand.h"

#include <cstdint>
#include <cstring>

#include "Expression.h"
#include "LanguageError.h"
#include "RealToText.h"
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

// One expression: its line, or its message with the place ("NAME:LINE:COLUMN: message").
bool Answer(const std::string& Text, int LineNumber, const std::string& Name, Extended X,
            std::FILE* Out, std::FILE* Errors) {
    try {
        const Extended Value = ReadConstantText(Text, X);
        std::fprintf(Out, "%s\t%s\n", RealToText(Value).c_str(), BitsText(Value).c_str());
        return true;
    } catch (const ELanguageError& E) {
        // The text is a single line, so the line number in the error gives way to that of the
        // input; a 0 stays 0.
        const ELanguageError Placed(E.Line() > 0 ? LineNumber : 0, E.Column(), E.Text());
        std::fprintf(Errors, "%s\n", Placed.WithPlace(Name).c_str());
        std::fflush(Errors);
        return false;
    }
}

}  // namespace

int RunEvalCommand(const EvalOptions& Options, std::FILE* In, std::FILE* Out, std::FILE* Errors) {
    Extended X = 0;
    if (Options.XText) {
        try {
            X = ReadConstantText(*Options.XText);
        } catch (const ELanguageError& E) {
            std::fprintf(Errors, "--x '%s': %s\n", Options.XText->c_str(), E.Text().c_str());
            return 1;
        }
    }
    bool AllAnswered = true;
    if (Options.Expression != "-") {
        AllAnswered = Answer(Options.Expression, 1, "--eval", X, Out, Errors);
    } else {
        std::string Line;
        int Number = 0;
        // A last line without a line break is still answered, while an end of input right after a
        // line break adds no empty line.
        for (int C; (C = std::fgetc(In)) != EOF || !Line.empty();) {
            if (C != EOF && C != '\n') {
                // A line longer than any expression may be is answered as too long, unread.
                if (Line.size() <= MaxLineCharacters * 4) Line += static_cast<char>(C);
                continue;
            }
            // Answer stands before the &&, so an earlier failure does not keep later lines from
            // being evaluated.
            AllAnswered = Answer(Line, ++Number, "-", X, Out, Errors) && AllAnswered;
            Line.clear();
            if (C == EOF) break;
        }
    }
    if (std::fflush(Out) != 0) return 1;
    return AllAnswered ? 0 : 1;
}

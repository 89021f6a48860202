/*
 * Reads a named file or the standard input block by block into one string, turning each failure
 * into an ELanguageError.
 */
#include "SystemFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "LanguageError.h"
#include "SourceText.h"

std::string ReadSystemFile(const std::string& Path) {
    const bool Standard = Path == "-";
    // The deleter is chosen together with the stream: fclose for an opened file, and a function
    // that does nothing for stdin, which stays open.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> File(
        Standard ? stdin : std::fopen(Path.c_str(), "rb"),
        Standard ? [](std::FILE*) { return 0; } : std::fclose);
    if (!File)
        throw ELanguageError(0, 0, std::string("не удаётся открыть файл: ") + std::strerror(errno));
    std::string Text;
    char Buffer[65536];
    for (;;) {
        const std::size_t Got = std::fread(Buffer, 1, sizeof Buffer, File.get());
        Text.append(Buffer, Got);
        if (Text.size() > MaxTextBytes)
            throw ELanguageError(0, 0, "файл длиннее " + std::to_string(MaxTextBytes) + " байт");
        if (Got < sizeof Buffer) break;
    }
    // A short read ends the loop both at the end of the file and on an error; only ferror tells
    // them apart.
    if (std::ferror(File.get()))
        throw ELanguageError(0, 0,
                             std::string("не удаётся прочитать файл: ") + std::strerror(errno));
    return Text;
}

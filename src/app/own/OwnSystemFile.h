#pragma once
// The own-system window's files, treated as the command line treats them: only a regular file
// opens, never more than the language's MaxTextBytes, and only text the language reads as
// UTF-8 (so nothing the editor would show changed is ever loaded, and nothing is saved back over
// bytes it did not show); a pipe never holds the window (it is looked at before it is opened,
// and opened without waiting). A save replaces a regular file whole or not at all, writes a
// character device in place and refuses any other kind of file, and names the cause of a
// failure. Paths are bytes: a window's file name is text in which each byte of the name that
// is not UTF-8 is carried as a lone surrogate (ArgumentText.h), so every name comes back as it
// went in.
#include <QString>
#include <string>

// What an editor does not show of a file and a save puts back: a leading byte-order mark, and
// CR LF line ends (when every line of the file ends so).
struct OwnFileForm {
    bool ByteOrderMark = false;
    bool CrLf = false;
};

struct OwnFileRead {
    std::string Text;  // as the editor shows it: valid UTF-8, LF line ends, no byte-order mark
    OwnFileForm Form;
    std::string Refusal;  // why the file is not opened, in Russian ("" when it is)
};
OwnFileRead ReadOwnSystemFile(const QString& FileName);

struct OwnFileWrite {
    std::string Refusal;   // why nothing was written, or what failed, in Russian; "" when saved
    bool InPlace = false;  // written into a character device, not a regular file
};
// Writes Text (LF line ends) in Form, so that a file opened and saved keeps every byte.
OwnFileWrite WriteOwnSystemFile(const QString& FileName, const std::string& Text,
                                OwnFileForm Form = {});

// The bytes of a window's file name, and the name of such bytes.
std::string FileNameBytes(const QString& FileName);
QString FileNameOfBytes(const std::string& Bytes);
// FileName made absolute against the working folder, byte for byte (no lookup of the file).
QString AbsoluteFileName(const QString& FileName);

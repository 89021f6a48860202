#pragma once
// What the own-system window says when a file cannot be opened or saved: the kind of a file that
// is not a regular one, and the cause of a failure from its errno value, in Russian whatever the
// system's language (the window's other texts are Russian too).
#include <string>

// What a path names, when it is not a regular file.
enum class OwnFileKind { Regular, Folder, Fifo, Socket, BlockDevice, CharDevice, Other };

// "это именованный канал (FIFO), а не обычный файл" and the like; only regular files open.
std::string OwnNotARegularFile(OwnFileKind Kind);
// Why a save onto a file of this kind is refused (a folder, a pipe, a socket, a block device).
std::string OwnSaveRefused(OwnFileKind Kind);
// Said after the text went into a character device such as /dev/null or a terminal: written
// in place, and not made the window's file.
std::string OwnWrittenInPlace(const std::string& FileName);
// "на диске не осталось места" for ENOSPC, and so on; the system's own text for a value the
// table does not hold.
std::string OwnFileErrorText(int Errno);

/*
 * Builds the Russian sentences for a file that cannot be opened or saved, or that was written in
 * place. Texts about the kind of file splice one shared noun phrase into different sentences;
 * texts about a failed call are chosen by errno value. Nothing here touches the file system: the
 * caller finds out the kind or the error and passes it in.
 */
#include "OwnFileTexts.h"

#include <cerrno>
#include <cstring>

namespace {

// The phrases are in the nominative without a capital, because the callers put them between "это "
// and a comma.
std::string KindName(OwnFileKind Kind) {
    switch (Kind) {
        case OwnFileKind::Regular:
            return "обычный файл";
        case OwnFileKind::Folder:
            return "папка";
        case OwnFileKind::Fifo:
            return "именованный канал (FIFO)";
        case OwnFileKind::Socket:
            return "сокет";
        case OwnFileKind::BlockDevice:
            return "блочное устройство";
        case OwnFileKind::CharDevice:
            return "символьное устройство";
        // Leaves the switch for the general phrase below, which also serves a value that matches
        // no enumerator.
        case OwnFileKind::Other:
            break;
    }
    return "файл особого вида";
}

}  // namespace

// Meant for kinds other than Regular, since the sentence contrasts the kind with a regular file.
std::string OwnNotARegularFile(OwnFileKind Kind) {
    return "это " + KindName(Kind) + ", а не обычный файл; открываются только обычные файлы";
}

std::string OwnSaveRefused(OwnFileKind Kind) {
    // Left without an ending so that a reason can follow: a FIFO gets its colon and clause here,
    // and every kind then gets the closing words after the semicolon.
    std::string Why = "это " + KindName(Kind) + ", а не обычный файл";
    // A pipe with no reader would hold the window until one comes; a disk's blocks are no
    // place for a system's text.
    if (Kind == OwnFileKind::Fifo) Why += ": запись в него ждала бы читателя";
    return Why + "; ничего не записано";
}

std::string OwnWrittenInPlace(const std::string& FileName) {
    return "Текст записан в устройство " + FileName +
           " на месте (это не обычный файл); файлом окна оно не стало.";
}

std::string OwnFileErrorText(int Errno) {
    switch (Errno) {
        case ENOSPC:
            return "на диске не осталось места";
        case EDQUOT:
            return "превышена дисковая квота";
        case EROFS:
            return "файловая система только для чтения";
        case EACCES:
        case EPERM:
            return "нет прав доступа";
        case ENOENT:
            return "нет такого файла или папки";
        case ENOTDIR:
            return "часть пути — не папка";
        case EISDIR:
            return "это папка";
        case ENAMETOOLONG:
            return "слишком длинное имя файла";
        case ELOOP:
            return "слишком много символических ссылок";
        case EIO:
            return "ошибка ввода-вывода";
        case EFBIG:
            return "файл слишком велик";
        case ETXTBSY:
        case EBUSY:
            return "файл занят";
        case ENXIO:
        case ENODEV:
            return "устройство недоступно";
        case EMFILE:
        case ENFILE:
            return "открыто слишком много файлов";
        case ENOMEM:
            return "не хватает памяти";
        default:
            break;
    }
    // The number comes first, so the cause can be identified whatever language strerror answers
    // in.
    return "системная ошибка " + std::to_string(Errno) + " (" + std::strerror(Errno) + ")";
}

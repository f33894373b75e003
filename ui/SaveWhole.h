// The program's one way of writing a file the user chose.
#pragma once

#include <QByteArray>
#include <QString>

class QImage;

// A file name as the system has it, byte for byte, and back. Bytes that are no UTF-8
// (a name made under another encoding) stand in the QString as the lone surrogates
// U+DC80 ... U+DCFF, one a byte, and go back to those very bytes; every other name is
// the same as QFile::encodeName and QFile::decodeName make it (Qt's own pair puts
// U+FFFD in the place of such bytes, and so names another file). Every path that
// reaches the system from a save goes through NativeFileName.
QString FileNameOf(const QByteArray& native);
QByteArray NativeFileName(const QString& name);

// Writes bytes to path whole or not at all: into a temp file beside it, by plain
// system calls (so a failed write gives the system's own reason), then renamed over
// any regular file of that name (or the one a symlink there leads to), keeping its
// permissions. A named pipe, socket or device node at the path is refused without
// being opened, and so is a file that another process holds locked (flock), such as
// another copy's data file. Throws std::runtime_error "<failText> \"<full path>\": <reason>".
void SaveWhole(const QString& path, const QByteArray& bytes, const QString& failText);

// Refuses, without writing anything, a path that SaveWhole would refuse or fail to
// write now: all that SaveWhole refuses, a directory, a name that can't be made there
// (a missing folder, a name too long or not valid on the file system, a folder that
// can't be written to), an existing file that can't be written to. The same errors as
// SaveWhole. A file that doesn't exist yet is made and removed again to tell.
void CheckSaveTarget(const QString& path, const QString& failText);

// Writes image to path in format ("bmp", "png"), whatever the path's extension: encoded
// in memory first, then saved by SaveWhole. A null image (one that couldn't be drawn)
// is refused. Throws std::runtime_error "<failText> \"<full path>\": <reason>".
void SaveImage(const QString& path, const QImage& image, const char* format, const QString& failText);

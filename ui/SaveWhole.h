// The program's one way of writing a file the user chose.
#pragma once

#include <QByteArray>
#include <QString>

class QImage;

// Writes bytes to path whole or not at all: into a temp file beside it, by plain
// system calls (so a failed write gives the system's own reason), then renamed over
// any regular file of that name (or the one a symlink there leads to). A named pipe,
// socket or device node at the path is refused without being opened, and so is a file
// that another process holds locked (flock), such as another copy's data file.
// Throws std::runtime_error "<failText> \"<full path>\": <reason>".
void SaveWhole(const QString& path, const QByteArray& bytes, const QString& failText);

// Writes image to path in format ("bmp", "png"), whatever the path's extension: encoded
// in memory first, then saved by SaveWhole. A null image (one that couldn't be drawn)
// is refused. Throws std::runtime_error "<failText> \"<full path>\": <reason>".
void SaveImage(const QString& path, const QImage& image, const char* format, const QString& failText);

// The system's reasons for a failed call, in the program's language.
#pragma once

#include <QString>

// What errno error means, in the program's language: for the errors its files meet (a
// full disk, a read-only file system, a file too large, a name that is a folder, ...)
// the program's own text, translated as its other texts are; the C library's text for
// any other.
QString SystemErrorMessage(int error);

// A Qt file's errorString() in the program's language: Qt's text for a system error
// (the C library's, or Qt's own translation of it) is SystemErrorMessage's for that
// error; any other text, Qt's own message, is kept.
QString FileErrorString(const QString& qtText);

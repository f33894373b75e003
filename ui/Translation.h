// The language of the window, chosen once at start-up from the system's preferred
// languages. The program's texts are written in Russian; a translation replaces them.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Where the program's translations (kelvaro_XX.qm) are looked for: beside the program
// (the build folder) and in share/kelvaro/translations of the prefix it is installed in.
QStringList TranslationFolders();

// Walks the system's preferred UI languages in order: a Russian one (or C) first means
// the program's own texts; the first language with a translation in one of folders is
// installed into app, with Qt's own translation of that language where there is one.
// Without a translation Qt's own texts are Russian, as the program's are, and the
// program's Russian plural forms (kelvaro_ru.qm, texts with a count only) are loaded. The
// translators belong to app. Returns the language installed ("en"), empty for none.
QString InstallTranslations(QCoreApplication& app, const QStringList& folders = TranslationFolders());

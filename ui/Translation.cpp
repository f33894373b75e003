#include "Translation.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Loads base_XX.qm for locale from folder into a translator of app's, installed there;
// false (and nothing installed) when there is no such file.
bool Install(QCoreApplication& app, const QLocale& locale, const QString& base, const QString& folder) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(locale, base, QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}

}  // namespace

QStringList TranslationFolders() {
    const QString program = QCoreApplication::applicationDirPath();
    return {program, QDir::cleanPath(program + QStringLiteral("/../share/kelvaro/translations"))};
}

QString InstallTranslations(QCoreApplication& app, const QStringList& folders) {
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& language : QLocale::system().uiLanguages()) {
        const QLocale locale(language);
        if (language == QLatin1String("C") || locale.language() == QLocale::C ||
            locale.language() == QLocale::Russian) {
            break;
        }
        for (const QString& folder : folders) {
            if (Install(app, locale, QStringLiteral("kelvaro"), folder)) {
                // Qt's own buttons and dialogs in the same language (English is Qt's own).
                Install(app, locale, QStringLiteral("qtbase"), qtFolder);
                return QLocale::languageToCode(locale.language());
            }
        }
    }
    // Qt's own buttons and dialogs speak the program's language; the program's texts
    // with a count take their Russian plural forms from its plurals-only translation.
    Install(app, QLocale(QLocale::Russian), QStringLiteral("qtbase"), qtFolder);
    for (const QString& folder : folders) {
        if (Install(app, QLocale(QLocale::Russian), QStringLiteral("kelvaro"), folder)) {
            break;
        }
    }
    return QString();
}

// The program: the application object, the one window, the message loop; or, with
// options, the tests run from the command line.
#include "ApplicationId.h"
#include "CommandLine.h"
#include "DisplayProbe.h"
#include "Icons.h"
#include "Posix.h"
#include "Translation.h"
#include "UnitMain.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

int main(int argc, char** argv) {
    // With options, the tests run without a window and need no display.
    if (IsCommandLine(argc, argv)) {
        return RunCommandLine(argc, argv);
    }
    // With no X11 or Wayland display that answers (and no platform chosen by hand) Qt
    // would abort with its plugin diagnostics: say in one line what is missing instead.
    std::optional<TDisplayProbe> display;
    if (!IsSet("QT_QPA_PLATFORM") && !display.emplace().Reached()) {
        // In the language the window would speak: an application with no display is
        // enough for the translations.
        int coreArgc = 1;
        char* coreArgv[] = {argv[0], nullptr};
        QCoreApplication core(coreArgc, coreArgv);
        InstallTranslations(core);
        const QString line = QCoreApplication::translate("main", "kelvaro: нужен графический дисплей (X11 или Wayland)");
        std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
        return EXIT_FAILURE;
    }
    // A file size limit ends a run in a write error, the window and its results kept.
    kelvaro::IgnoreFileSizeSignal();
    // The window takes no arguments: Qt gets the program name only.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    display.reset();  // Qt has its own connection now
    // The desktop matches the window to its entry (and so to its icon) by this id.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ApplicationId));
    QApplication::setWindowIcon(ApplicationIcon());
    // The program's texts and Qt's own in the language the system asks for.
    InstallTranslations(app);
    TFormKelvaro FormKelvaro;
    FormKelvaro.show();
    return app.exec();
}

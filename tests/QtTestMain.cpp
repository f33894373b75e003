// main() of the widget tests: a real QApplication, on the offscreen platform unless
// another one is asked for, in a home of its own. What Qt keeps for itself (the file
// dialogs' history in QtProject.conf, caches) goes into a temporary folder, removed at
// the end, instead of the user's home and settings.
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "no temporary home for the tests: %s\n", qPrintable(home.errorString()));
        return 1;
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        qunsetenv(name);
    }
    QApplication app(argc, argv);
    // The program's settings (the sort method kept across starts) go to a folder of the
    // test program's own, never to the user's.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

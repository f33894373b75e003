#include "MethodSettings.h"

#include "MethodTable.h"
#include "SystemErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <iterator>
#include <limits>

using kelvaro::TSortMethod;

// The setting's texts keep the translation context "MethodTexts", where they were first
// written with the method's names, so that their translations stay where they are.

namespace {

// A setting of the kept choice: its value when the file holds a whole number in
// low ... high, else fallback (each setting on its own).
int KeptSetting(const QSettings& settings, const char* key, int fallback, int low, int high) {
    bool whole = false;
    const int value = settings.value(QLatin1String(key)).toInt(&whole);
    return whole && value >= low && value <= high ? value : fallback;
}

// A setting of the kept choice that is a number with a fraction: its value when the
// file holds a number in low ... high, else fallback.
double KeptNumber(const QSettings& settings, const char* key, double fallback, double low, double high) {
    bool number = false;
    const double value = settings.value(QLatin1String(key)).toDouble(&number);
    return number && value >= low && value <= high ? value : fallback;  // NaN is in no range
}

// Why the settings file at path can't be written, as far as can be told from outside.
QString SettingsWriteReason(const QString& path) {
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (!QDir().mkpath(folder)) {
        return QCoreApplication::translate("MethodTexts", "не удалось создать папку \"%1\"")
            .arg(QDir::toNativeSeparators(folder));
    }
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) {  // appends nothing
        return FileErrorString(probe.errorString());
    }
    return QCoreApplication::translate("MethodTexts", "файл не записан");
}

// The program's settings file, as QSettings names it, found without opening it: a
// QSettings of the program's organisation and another application name reads no file
// of the program's own (only the organisation's, which the program's reads as well)
// and keeps its file in the same folder.
QString SettingsFilePath() {
    const QSettings sibling(QStringLiteral("kelvaro"), QStringLiteral("kelvaro-settings-path"));
    return QFileInfo(sibling.fileName()).absolutePath() + QStringLiteral("/kelvaro.conf");
}

// The row of rows whose kept value is the setting's whole number, else the fallback's:
// a value no row keeps, one past the last row among them, falls back.
template <class Row, class Value>
Value KeptChoice(const QSettings& settings, const char* key, Value fallback, kelvaro::TRows<Row> rows,
                 Value Row::*stands) {
    bool whole = false;
    const int value = settings.value(QLatin1String(key)).toInt(&whole);
    for (const Row& row : rows) {
        if (whole && row.Setting == value) {
            return row.*stands;
        }
    }
    return fallback;
}

// The value a choice is kept as: its row's (a value past the table as it is, for the
// next start to refuse).
int SettingOf(kelvaro::TInitialRuns runs) {
    const kelvaro::TFormationRow* row = kelvaro::FindFormation(runs);
    return row != nullptr ? row->Setting : int(runs);
}
int SettingOf(kelvaro::TMergeScheme scheme) {
    const kelvaro::TSchemeRow* row = kelvaro::FindScheme(scheme);
    return row != nullptr ? row->Setting : int(scheme);
}

}  // namespace

QString SettingsFileRefusal() {
    const QString path = SettingsFilePath();
    const QFileInfo file(path);  // a symbolic link stands for what it leads to
    if (!file.exists() || file.isFile()) {
        return QString();
    }
    return QCoreApplication::translate("MethodTexts",
                                       "Файл настроек \"%1\" не является обычным файлом: программа не читает его "
                                       "и не записывает, метод сортировки — по умолчанию")
        .arg(QDir::toNativeSeparators(path));
}

TMethodChoice LoadMethodChoice() {
    if (!SettingsFileRefusal().isEmpty()) {
        return TMethodChoice();
    }
    const QSettings settings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro"));
    const TSortMethod defaults;
    TMethodChoice choice;
    choice.Method.Ways = KeptSetting(settings, "method/ways", defaults.Ways, kelvaro::MinWays, kelvaro::MaxWays);
    choice.Method.Runs =
        KeptChoice(settings, "method/runs", defaults.Runs, kelvaro::Formations(), &kelvaro::TFormationRow::Runs);
    choice.Method.Memory =
        KeptSetting(settings, "method/memory", defaults.Memory, kelvaro::MinMemory, kelvaro::MaxMemory);
    choice.Method.Block = KeptSetting(settings, "method/block", defaults.Block, kelvaro::MinBlock, kelvaro::MaxBlock);
    choice.Method.Scheme =
        KeptChoice(settings, "method/scheme", defaults.Scheme, kelvaro::Schemes(), &kelvaro::TSchemeRow::Scheme);
    if (choice.Method.Ways > kelvaro::MaxWaysOf(choice.Method.Scheme)) {
        choice.Method.Ways = defaults.Ways;  // more ways than the scheme's files allow
    }
    // Buffers 0 (none) or MinBuffers ... MaxBuffers; with them, the ways and M are theirs.
    const int buffers = KeptSetting(settings, "method/buffers", 0, 0, kelvaro::MaxBuffers);
    choice.Method.Buffers = buffers >= kelvaro::MinBuffers ? buffers : 0;
    choice.Method = kelvaro::WithBuffers(choice.Method);
    choice.Method.Direct = settings.value(QStringLiteral("method/direct"), false).toBool();
    // Threads kept on a machine of more cores than this one's: as many as it has.
    choice.Method.Threads = std::min(KeptSetting(settings, "method/threads", defaults.Threads, kelvaro::MinThreads,
                                                 std::numeric_limits<int>::max()),
                                     kelvaro::MaxThreads());
    const kelvaro::TDiskModel disk;
    choice.Disk.PositionMs = KeptNumber(settings, "method/diskPositionMs", disk.PositionMs, kelvaro::MinPositionMs,
                                        kelvaro::MaxPositionMs);
    choice.Disk.MegabytesPerSecond =
        KeptNumber(settings, "method/diskMegabytesPerSecond", disk.MegabytesPerSecond,
                   kelvaro::MinMegabytesPerSecond, kelvaro::MaxMegabytesPerSecond);
    choice.Disk.CallMicroseconds = KeptNumber(settings, "method/diskCallMicroseconds", disk.CallMicroseconds,
                                              kelvaro::MinCallMicroseconds, kelvaro::MaxCallMicroseconds);
    choice.SeedFromClock = settings.value(QStringLiteral("method/seedFromClock"), true).toBool();
    choice.Seed = KeptSetting(settings, "method/seed", 0, 0, MaxSeed);
    choice.Shape = DialogShapes[KeptSetting(settings, "method/data", 0, 0, int(std::size(DialogShapes)) - 1)];
    return choice;
}

QString SaveMethodChoice(const TMethodChoice& choice) {
    const QString refusal = SettingsFileRefusal();
    if (!refusal.isEmpty()) {
        return refusal;
    }
    QSettings settings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro"));
    settings.setValue(QStringLiteral("method/ways"), choice.Method.Ways);
    settings.setValue(QStringLiteral("method/runs"), SettingOf(choice.Method.Runs));
    settings.setValue(QStringLiteral("method/memory"), choice.Method.Memory);
    settings.setValue(QStringLiteral("method/block"), choice.Method.Block);
    settings.setValue(QStringLiteral("method/scheme"), SettingOf(choice.Method.Scheme));
    const auto at = std::find(std::begin(DialogShapes), std::end(DialogShapes), choice.Shape);
    settings.setValue(QStringLiteral("method/data"), int(at - std::begin(DialogShapes)));
    settings.setValue(QStringLiteral("method/seedFromClock"), choice.SeedFromClock);
    settings.setValue(QStringLiteral("method/seed"), choice.Seed);
    settings.setValue(QStringLiteral("method/buffers"), choice.Method.Buffers);
    settings.setValue(QStringLiteral("method/direct"), choice.Method.Direct);
    settings.setValue(QStringLiteral("method/threads"), choice.Method.Threads);
    settings.setValue(QStringLiteral("method/diskPositionMs"), choice.Disk.PositionMs);
    settings.setValue(QStringLiteral("method/diskMegabytesPerSecond"), choice.Disk.MegabytesPerSecond);
    settings.setValue(QStringLiteral("method/diskCallMicroseconds"), choice.Disk.CallMicroseconds);
    settings.sync();
    if (settings.status() == QSettings::NoError) {
        return QString();
    }
    return QCoreApplication::translate("MethodTexts",
                                       "Выбранный метод действует до конца работы программы, но не будет "
                                       "сохранён: файл настроек \"%1\" не удалось записать (%2)")
        .arg(QDir::toNativeSeparators(settings.fileName()), SettingsWriteReason(settings.fileName()));
}

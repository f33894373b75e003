#include "CommandLine.h"

#include "Chart.h"
#include "DiskModel.h"
#include "MethodNames.h"
#include "MethodTable.h"
#include "PhaseTable.h"
#include "Posix.h"
#include "ProgramFiles.h"
#include "Report.h"
#include "RunChart.h"
#include "RunChecks.h"
#include "RunCost.h"
#include "RunRecord.h"
#include "RunSettings.h"
#include "RunTable.h"
#include "RunThread.h"
#include "SaveWhole.h"
#include "SortEngine.h"
#include "Translation.h"
#include "UnitMain.h"
#include "ViewModels.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#ifndef KELVARO_VERSION
#define KELVARO_VERSION "0"
#endif

namespace {

QString Text(const char* text) { return QCoreApplication::translate("CommandLine", text); }

// What the options ask for.
struct TCommand {
    TRunSettings Settings;
    std::optional<QString> Csv;
    std::optional<QString> Phases;
    std::optional<QString> Chart;
    std::optional<QString> Report;
    TChartView View = TChartView::Passes;
};

// The words of an option's value are the rows of a table (MethodTable.h, ViewModels.h),
// each with its Word, and what a word stands for is the row's field stands.

// The words of a table, "a|b|c" (joined by separator), for the help and the messages.
template <class Rows>
QString Words(const Rows& rows, const QString& separator = QStringLiteral("|")) {
    QStringList list;
    for (const auto& row : rows) {
        list << QString::fromLatin1(row.Word);
    }
    return list.join(separator);
}

// Reads value as the word of one of rows into to; the error's message otherwise, empty on success.
template <class Rows, class Row, class Value>
QString ReadWord(const QString& option, const QString& value, const Rows& rows, Value Row::*stands, Value& to) {
    for (const Row& row : rows) {
        if (value == QLatin1String(row.Word)) {
            to = row.*stands;
            return QString();
        }
    }
    return QCoreApplication::translate("CommandLine", "--%1: «%2» — не одно из %3").arg(option, value, Words(rows));
}

// Reads value as a whole number of low ... high into to.
QString ReadNumber(const QString& option, const QString& value, qint64 low, qint64 high, std::int32_t& to) {
    bool ok = false;
    const qint64 number = value.trimmed().toLongLong(&ok);
    if (!ok) {
        return QCoreApplication::translate("CommandLine", "--%1: «%2» — не целое число").arg(option, value);
    }
    if (number < low || number > high) {
        return QCoreApplication::translate("CommandLine", "--%1: введите число от %2 до %3").arg(option).arg(low).arg(high);
    }
    to = std::int32_t(number);
    return QString();
}

// One option of the program: its name, the name of its value (none for a flag), its
// help, and what it does to the command (the error's message, empty on success).
struct TOption {
    const char* Name;
    const char* ValueName;
    const char* Help;
    std::function<QString(TCommand&, const QString& name, const QString& value)> Apply;
};

// The options that read a word into the command.
QString ReadScheme(TCommand& c, const QString& name, const QString& value) {
    return ReadWord(name, value, kelvaro::Schemes(), &kelvaro::TSchemeRow::Scheme, c.Settings.Method.Scheme);
}
QString ReadRuns(TCommand& c, const QString& name, const QString& value) {
    return ReadWord(name, value, kelvaro::Formations(), &kelvaro::TFormationRow::Runs, c.Settings.Method.Runs);
}
QString ReadData(TCommand& c, const QString& name, const QString& value) {
    return ReadWord(name, value, kelvaro::Shapes(), &kelvaro::TShapeRow::Shape, c.Settings.Shape);
}
QString ReadView(TCommand& c, const QString& name, const QString& value) {
    return ReadWord(name, value, ViewRows(), &TViewRow::View, c.View);
}

// The disk models --disk names: the dialog's two presets.
struct TDiskRow {
    const char* Word;
    kelvaro::TDiskModel Model;
};
QString ReadDisk(TCommand& c, const QString& name, const QString& value) {
    const TDiskRow rows[] = {{"hdd", kelvaro::HardDiskModel()}, {"ssd", kelvaro::SolidStateModel()}};
    return ReadWord(name, value, rows, &TDiskRow::Model, c.Settings.Disk);
}

// An option's help, translated; the views' lists their words at its %1, from their
// table, the threads' the machine's cores.
QString HelpOf(const TOption& option) {
    const QString help = Text(option.Help);
    if (std::strcmp(option.Name, "threads") == 0) {
        return help.arg(kelvaro::MaxThreads());
    }
    return std::strcmp(option.Name, "view") == 0 ? help.arg(Words(ViewRows(), QStringLiteral(", "))) : help;
}

const std::vector<TOption>& Options() {
    constexpr qint64 Int32Max = 2147483647;
    static const std::vector<TOption> options = {
        {"step", "N", QT_TRANSLATE_NOOP("CommandLine", "шаг тестов: тест i сортирует N·i значений (100)"),
         [](TCommand& c, const QString& name, const QString& value) {
             return ReadNumber(name, value, 1, Int32Max, c.Settings.Step);
         }},
        {"tests", "N", QT_TRANSLATE_NOOP("CommandLine", "количество тестов (10)"),
         [](TCommand& c, const QString& name, const QString& value) {
             return ReadNumber(name, value, 1, Int32Max, c.Settings.TestsCount);
         }},
        {"worst", nullptr, QT_TRANSLATE_NOOP("CommandLine", "худший вариант: данные N, N − 1, …, 1"),
         [](TCommand& c, const QString&, const QString&) {
             c.Settings.WorstData = true;
             return QString();
         }},
        {"ways", "K", QT_TRANSLATE_NOOP("CommandLine", "путей слияния: 2 … 16, у сбалансированной схемы 2 … 8 (2)"),
         [](TCommand& c, const QString& name, const QString& value) {
             std::int32_t ways = 0;
             QString error = ReadNumber(name, value, kelvaro::MinWays, kelvaro::MaxWays, ways);
             c.Settings.Method.Ways = ways;
             return error;
         }},
        {"scheme", "KIND",
         QT_TRANSLATE_NOOP("CommandLine", "схема слияния: two-phase (двухфазное, до 16 путей), balanced "
                                          "(сбалансированное, до 8 путей), polyphase (многофазное), cascade "
                                          "(каскадное); по умолчанию two-phase"),
         ReadScheme},
        {"runs", "KIND",
         QT_TRANSLATE_NOOP("CommandLine", "начальные серии: straight (прямое слияние), natural (естественные серии), "
                                          "memory (сортировка в памяти), replacement (выбор с замещением); "
                                          "по умолчанию straight"),
         ReadRuns},
        {"memory", "M", QT_TRANSLATE_NOOP("CommandLine", "память M, значений: 2 … 16777216; столько сортирует в памяти кусок, столько держит куча выбора с замещением (1024)"),
         [](TCommand& c, const QString& name, const QString& value) {
             return ReadNumber(name, value, kelvaro::MinMemory, kelvaro::MaxMemory, c.Settings.Method.Memory);
         }},
        {"block", "B", QT_TRANSLATE_NOOP("CommandLine", "значений на один вызов чтения или записи: 1 … 65536 (1)"),
         [](TCommand& c, const QString& name, const QString& value) {
             return ReadNumber(name, value, kelvaro::MinBlock, kelvaro::MaxBlock, c.Settings.Method.Block);
         }},
        {"buffers", "P",
         QT_TRANSLATE_NOOP("CommandLine", "P буферов по B значений: путей P − 1 (не больше, чем у схемы), память "
                                          "P·B; без --ways и --memory"),
         [](TCommand& c, const QString& name, const QString& value) {
             return ReadNumber(name, value, kelvaro::MinBuffers, kelvaro::MaxBuffers, c.Settings.Method.Buffers);
         }},
        {"direct", nullptr, QT_TRANSLATE_NOOP("CommandLine", "файлы читаются и пишутся мимо кэша страниц"),
         [](TCommand& c, const QString&, const QString&) {
             c.Settings.Method.Direct = true;
             return QString();
         }},
        {"threads", "N", QT_TRANSLATE_NOOP("CommandLine", "потоков сортировки: 1 … %1, ядер у машины (1)"),
         [](TCommand& c, const QString& name, const QString& value) {
             std::int32_t threads = 0;
             QString error = ReadNumber(name, value, kelvaro::MinThreads, kelvaro::MaxThreads(), threads);
             c.Settings.Method.Threads = threads;
             return error;
         }},
        {"disk", "KIND",
         QT_TRANSLATE_NOOP("CommandLine", "модель диска: hdd (жёсткий диск: 8 мс, 150 МБ/с) или ssd (твердотельный "
                                          "накопитель: 0,1 мс, 500 МБ/с); по умолчанию hdd"),
         ReadDisk},
        {"data", "KIND",
         QT_TRANSLATE_NOOP("CommandLine", "данные тестов: random, ascending, nearly-sorted, few-distinct, descending "
                                          "(random)"),
         ReadData},
        {"seed", "N",
         QT_TRANSLATE_NOOP("CommandLine", "начальное число от 0 до 2147483647: тест i заполняется из N и i, "
                                          "одни и те же данные для любого метода (по умолчанию — из часов)"),
         [](TCommand& c, const QString& name, const QString& value) {
             std::int32_t seed = 0;
             const QString error = ReadNumber(name, value, 0, MaxSeed, seed);
             c.Settings.FillNumber = std::uint32_t(seed);
             return error;
         }},
        {"csv", "FILE", QT_TRANSLATE_NOOP("CommandLine", "таблица испытаний в CSV (- — на стандартный вывод)"),
         [](TCommand& c, const QString&, const QString& value) {
             c.Csv = value;
             return QString();
         }},
        {"phases", "FILE",
         QT_TRANSLATE_NOOP("CommandLine", "фазы последнего теста в CSV (- — на стандартный вывод)"),
         [](TCommand& c, const QString&, const QString& value) {
             c.Phases = value;
             return QString();
         }},
        {"chart", "FILE", QT_TRANSLATE_NOOP("CommandLine", "график в файл .bmp, .png, .svg или .pdf"),
         [](TCommand& c, const QString& name, const QString& value) {
             if (!PictureFormatOf(value)) {
                 return QCoreApplication::translate("CommandLine", "--%1: «%2» — имя не кончается на .bmp, .png, .svg или .pdf").arg(name, value);
             }
             c.Chart = value;
             return QString();
         }},
        {"view", "VIEW", QT_TRANSLATE_NOOP("CommandLine", "что показывает график: %1 (passes)"), ReadView},
        {"report", "FILE.pdf", QT_TRANSLATE_NOOP("CommandLine", "отчёт в PDF: машина, настройки, график, таблица, модели"),
         [](TCommand& c, const QString& name, const QString& value) {
             if (QFileInfo(value).suffix().toLower() != QLatin1String("pdf")) {
                 return QCoreApplication::translate("CommandLine", "--%1: «%2» — имя не кончается на .pdf").arg(name, value);
             }
             c.Report = value;
             return QString();
         }},
    };
    return options;
}

// Whether the option name is among the arguments, alone or with its value after '='.
bool HasOption(int argc, char** argv, const char* name) {
    const std::size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, length) == 0 && (argv[i][length] == '\0' || argv[i][length] == '=')) {
            return true;
        }
    }
    return false;
}

// Whether the options need a chart drawn (and so Qt's widgets, on the offscreen platform).
bool NeedsChart(int argc, char** argv) { return HasOption(argc, argv, "--chart") || HasOption(argc, argv, "--report"); }

// A message on one line of standard error, after the program's name.
void Complain(const QString& message) {
    QString line = message;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "kelvaro: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

// The end of the write side of the stop signals' pipe; the handler only writes the
// signal's number.
int StopSignalFd = -1;

extern "C" void StopSignalHandler(int signal) {
    const int saved = errno;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(StopSignalFd, &byte, 1);
    errno = saved;
}

// The signals that stop a run: the terminal's interrupt, and the ends that a session,
// a service manager or kill send.
constexpr int StopSignalList[] = {SIGINT, SIGTERM, SIGHUP};

// The stop signals ask the run to stop while this lives; the default comes back after.
class TStopSignals {
public:
    explicit TStopSignals(std::function<void()> stop) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, Fds_) != 0) {
            Fds_[0] = Fds_[1] = -1;
            return;
        }
        StopSignalFd = Fds_[1];
        Notifier_ = std::make_unique<QSocketNotifier>(Fds_[0], QSocketNotifier::Read);
        QObject::connect(Notifier_.get(), &QSocketNotifier::activated, Notifier_.get(), [this, stop] {
            char bytes[16];
            ssize_t got = 0;
            while ((got = ::read(Fds_[0], bytes, sizeof bytes)) > 0) {
                if (Signal == 0) {
                    Signal = bytes[0];  // the first that came
                }
            }
            stop();
        });
        struct sigaction action {};
        action.sa_handler = StopSignalHandler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : StopSignalList) {
            ::sigaction(signal, &action, nullptr);
        }
    }
    ~TStopSignals() {
        for (const int signal : StopSignalList) {
            std::signal(signal, SIG_DFL);
        }
        Notifier_.reset();
        StopSignalFd = -1;
        for (const int fd : Fds_) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

    // The exit status of a run stopped by the signal that came: 128 + its number as a
    // shell reports a death by it, 130 for SIGINT and 143 for SIGTERM, SIGHUP as
    // SIGTERM; 0 when none came.
    int Status() const {
        return Signal == 0 ? 0 : Signal == SIGINT ? 128 + SIGINT : 128 + SIGTERM;
    }
    bool Stopped() const { return Signal != 0; }

private:
    int Signal = 0;
    int Fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> Notifier_;
};

// One file output of the command: its option, its path, and how a failed save of it
// starts its message.
struct TOutput {
    const char* Option;
    QString Path;
    QString FailText;
};

// The file outputs the command asks for (the table on standard output is none).
std::vector<TOutput> FileOutputs(const TCommand& command) {
    std::vector<TOutput> outputs;
    if (command.Csv && *command.Csv != QLatin1String("-")) {
        outputs.push_back({"csv", *command.Csv, QCoreApplication::translate("TFormKelvaro", "Не удалось сохранить таблицу в файл")});
    }
    if (command.Chart) {
        outputs.push_back({"chart", *command.Chart, TChart::SaveFailText()});
    }
    if (command.Phases && *command.Phases != QLatin1String("-")) {
        outputs.push_back({"phases", *command.Phases, QCoreApplication::translate("TFormKelvaro", "Не удалось сохранить таблицу в файл")});
    }
    if (command.Report) {
        outputs.push_back({"report", *command.Report, ReportFailText()});
    }
    return outputs;
}

// Whether a path leads to the data file: the one the worker holds, or the one its name
// in the working folder names (before the worker has made it, or made it anew).
bool IsDataFilePath(const TRunThread& worker, const QString& path) {
    return worker.IsDataFile(NativeFileName(path).toStdString()) ||
           IsWorkingFolderFile(path, kelvaro::DataFileName);
}

// The one file two paths name: the same file found at both, or the same absolute name.
bool SameFile(const QString& one, const QString& other) {
    const kelvaro::TSystem& system = kelvaro::MachineSystem();
    kelvaro::TFileId first;
    kelvaro::TFileId second;
    if (system.FileIdOf(NativeFileName(one).toStdString(), first) &&
        system.FileIdOf(NativeFileName(other).toStdString(), second)) {
        return first == second;
    }
    return QDir::cleanPath(QDir::current().absoluteFilePath(one)) ==
           QDir::cleanPath(QDir::current().absoluteFilePath(other));
}

// Refuses, before the run, every output that couldn't be written after it, as the
// window's saves refuse theirs (RefuseProgramFile, CheckSaveTarget), and two outputs
// on one file. The message names the option; empty when every output can go.
QString CheckOutputs(const TCommand& command, const TRunThread& worker) {
    const std::vector<TOutput> outputs = FileOutputs(command);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const TOutput& output = outputs[i];
        const QString option = QString::fromLatin1(output.Option);
        for (std::size_t j = 0; j < i; ++j) {
            if (SameFile(outputs[j].Path, output.Path)) {
                return QCoreApplication::translate("CommandLine", "--%1: «%2» — тот же файл, что и у --%3")
                    .arg(option, output.Path, QString::fromLatin1(outputs[j].Option));
            }
        }
        try {
            RefuseProgramFile(output.Path, output.FailText,
                              [&](const std::string& path) { return IsDataFilePath(worker, FileNameOf(QByteArray::fromStdString(path))); });
            CheckSaveTarget(output.Path, output.FailText);
        } catch (const std::exception& refused) {
            return QStringLiteral("--%1: %2").arg(option, QString::fromStdString(refused.what()));
        }
    }
    return QString();
}

// Writes what the command asks for of the run's results, each output whatever became
// of the others; the messages of those that failed, in the order of the options.
QStringList WriteResults(const TCommand& command, const TRunRecord& run, TRunChart* chart, TRunThread& worker,
                         bool stopped) {
    QStringList failures;
    const auto isDataFile = [&worker](const std::string& path) {
        return IsDataFilePath(worker, FileNameOf(QByteArray::fromStdString(path)));
    };
    const auto attempt = [&failures](const std::function<void()>& write) {
        try {
            write();
        } catch (const std::exception& failed) {
            failures << QString::fromStdString(failed.what());
        }
    };
    const auto toStdout = [&failures](const std::optional<QString>& path, const QByteArray& csv) {
        if (!path || *path != QLatin1String("-")) {
            return;
        }
        if (std::fwrite(csv.constData(), 1, std::size_t(csv.size()), stdout) != std::size_t(csv.size()) ||
            std::fflush(stdout) != 0) {
            failures << QCoreApplication::translate("CommandLine", "Не удалось вывести таблицу: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
    };
    toStdout(command.Csv, command.Csv ? run.Table.ToCsv() : QByteArray());
    toStdout(command.Phases, command.Phases ? PhasesCsv(run.LastPhases) : QByteArray());
    for (const TOutput& output : FileOutputs(command)) {
        const QString option = QString::fromLatin1(output.Option);
        attempt([&] {
            RefuseProgramFile(output.Path, output.FailText, isDataFile);
            if (option == QLatin1String("csv")) {
                SaveWhole(output.Path, run.Table.ToCsv(), output.FailText);
            } else if (option == QLatin1String("phases")) {
                SaveWhole(output.Path, PhasesCsv(run.LastPhases), output.FailText);
            } else if (chart != nullptr && option == QLatin1String("chart")) {
                chart->Chart()->SaveToFile(output.Path, *PictureFormatOf(output.Path));
            } else if (chart != nullptr) {
                SaveWhole(output.Path, ReportPdf(*chart, run, output.Path, output.FailText, stopped),
                          output.FailText);
            }
        });
    }
    return failures;
}

// Qt's options that the command line takes beside its own and hands to Qt: the
// platform plugin (-platform NAME, or --platform NAME).
bool IsQtPlatformOption(const char* arg) {
    return std::strcmp(arg, "-platform") == 0 || std::strcmp(arg, "--platform") == 0;
}

// Whether value, given to option, is itself an option: "--csv --report" gives --csv
// no file, it forgets it.
bool IsOptionWord(const QString& value) {
    return value.startsWith(QLatin1String("--")) || value == QLatin1String("-h") || value == QLatin1String("-?") ||
           value == QLatin1String("-v") || value == QLatin1String("-platform");
}

// Qt's messages as they would go, but for its note that XDG_RUNTIME_DIR is unset (a
// session without a desktop, such as a script's, has none): the command line keeps
// nothing there, and its standard error carries its own lines only.
QtMessageHandler QtMessages = nullptr;

void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
        return;
    }
    QtMessages(type, context, message);
}

}  // namespace

bool IsCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strncmp(arg, "--", 2) == 0 || std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "-?") == 0 ||
            std::strcmp(arg, "-v") == 0) {
            return true;
        }
    }
    return false;
}

int RunCommandLine(int argc, char** argv) {
    // Qt's -platform NAME goes to Qt, the rest to the program's parser.
    std::vector<char*> own{argv[0]};
    std::vector<char*> qtOwn{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (IsQtPlatformOption(argv[i]) && i + 1 < argc) {
            qtOwn.push_back(argv[i]);
            qtOwn.push_back(argv[++i]);
        } else {
            own.push_back(argv[i]);
        }
    }
    const int ownArgc = int(own.size());
    char** ownArgv = own.data();
    // The full help lists the options of Qt's GUI application too (-platform, ...):
    // such an application answers it, on the offscreen platform as a chart's does.
    const bool chartNeeded = NeedsChart(ownArgc, ownArgv) || HasOption(ownArgc, ownArgv, "--help-all");
    // A chart is drawn by Qt's widgets: on the offscreen platform, so that no display
    // is ever needed or touched. Without one, no GUI at all.
    if (chartNeeded) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QtMessages = qInstallMessageHandler(FilterQtMessages);
    int qtArgc = chartNeeded ? int(qtOwn.size()) : 1;
    qtOwn.push_back(nullptr);
    char** qtArgv = qtOwn.data();
    std::unique_ptr<QCoreApplication> app;
    if (chartNeeded) {
        app = std::make_unique<QApplication>(qtArgc, qtArgv);
    } else {
        app = std::make_unique<QCoreApplication>(qtArgc, qtArgv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("kelvaro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVARO_VERSION));
    InstallTranslations(*app);

    // A file's name keeps its bytes, whatever their encoding (FileNameOf).
    QStringList arguments;
    for (int i = 0; i < ownArgc; ++i) {
        arguments << FileNameOf(QByteArray(ownArgv[i]));
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine", "Испытания внешней сортировки без окна: тест i заполняет файл TestFile.txt в текущей папке "
             "значениями числом шаг·i и сортирует его, строка журнала на тест."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    for (const TOption& option : Options()) {
        const QString name = QString::fromLatin1(option.Name);
        const QString help = HelpOf(option);
        if (option.ValueName != nullptr) {
            parser.addOption(QCommandLineOption(name, help, QString::fromLatin1(option.ValueName)));
        } else {
            parser.addOption(QCommandLineOption(name, help));
        }
    }
    if (!parser.parse(arguments)) {
        Complain(parser.errorText());
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        parser.process(arguments);  // prints the help with Qt's options and ends the program, status 0
    }
    if (parser.isSet(version)) {
        std::printf("kelvaro %s\n", KELVARO_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        Complain(QCoreApplication::translate("CommandLine", "лишний аргумент «%1»").arg(parser.positionalArguments().front()));
        return 2;
    }
    // Each option once, and an option's value no option.
    const QStringList found = parser.optionNames();
    for (const TOption& option : Options()) {
        const QString name = QString::fromLatin1(option.Name);
        if (found.count(name) > 1) {
            Complain(QCoreApplication::translate("CommandLine", "--%1: задан больше одного раза").arg(name));
            return 2;
        }
        if (option.ValueName != nullptr && parser.isSet(name) && IsOptionWord(parser.value(name))) {
            Complain(QCoreApplication::translate("CommandLine", "--%1: «%2» — это параметр, а не значение")
                         .arg(name, parser.value(name)));
            return 2;
        }
    }
    TCommand command;
    command.Settings.Step = 100;
    command.Settings.TestsCount = 10;
    command.Settings.Progress.Show = false;
    for (const TOption& option : Options()) {
        const QString name = QString::fromLatin1(option.Name);
        if (!parser.isSet(name)) {
            continue;
        }
        const QStringList values = option.ValueName != nullptr ? parser.values(name) : QStringList{QString()};
        const QString error = option.Apply(command, name, values.last());
        if (!error.isEmpty()) {
            Complain(error);
            return 2;
        }
    }
    // The buffers give the ways and the memory, after the block and the scheme are read.
    if (command.Settings.Method.Buffers > 0) {
        if (parser.isSet(QStringLiteral("ways")) || parser.isSet(QStringLiteral("memory"))) {
            Complain(QCoreApplication::translate("CommandLine",
                                                 "--buffers: путей и памяти не задают, их дают буферы (без --ways "
                                                 "и --memory)"));
            return 2;
        }
        command.Settings.Method = kelvaro::WithBuffers(command.Settings.Method);
    }

    // The options together: the worst case is the descending data; the ways within the
    // scheme's; the tests' counts within what a test can hold. Then the outputs.
    if (command.Settings.WorstData && parser.isSet(QStringLiteral("data")) &&
        command.Settings.Shape != kelvaro::TDataShape::Descending) {
        Complain(QCoreApplication::translate("CommandLine", "--worst: данные по убыванию (descending), а --data задаёт «%1»")
                     .arg(parser.value(QStringLiteral("data"))));
        return 2;
    }
    if (const int most = kelvaro::MaxWaysOf(command.Settings.Method.Scheme); command.Settings.Method.Ways > most) {
        Complain(QCoreApplication::translate("CommandLine", "--%1: введите число от %2 до %3")
                     .arg(QStringLiteral("ways"))
                     .arg(kelvaro::MinWays)
                     .arg(most));
        return 2;
    }
    try {
        kelvaro::CheckRunSettings(command.Settings.Step, command.Settings.TestsCount);
        kelvaro::CheckSortMethod(command.Settings.Method);
    } catch (const std::exception& refused) {
        Complain(QString::fromStdString(refused.what()));
        return 2;
    }
    TRunThread worker;
    if (const QString refused = CheckOutputs(command, worker); !refused.isEmpty()) {
        Complain(refused);
        return 2;
    }

    // A file size limit ends a run in a write error, as in the window.
    kelvaro::IgnoreFileSizeSignal();
    // Refused before the data file is made or filled.
    try {
        CheckRun(command.Settings, TRunOptions{});
    } catch (const std::exception& refused) {
        Complain(QString::fromStdString(refused.what()));
        return 1;
    }
    const QString created = worker.CreateDataFile(false);
    if (!created.isEmpty()) {
        Complain(created);
        return 1;
    }

    // The run's record, which its tests fill: the table, the chart and the report read it.
    TRunRecord run = StartRecord(command.Settings);
    std::unique_ptr<QWidget> host;
    TRunChart* chart = nullptr;
    if (chartNeeded) {
        TMethodChoice choice;
        choice.Method = command.Settings.Method;
        choice.Shape = command.Settings.Shape;
        choice.Disk = command.Settings.Disk;
        if (command.Settings.FillNumber) {
            choice.SeedFromClock = false;
            choice.Seed = std::int32_t(*command.Settings.FillNumber);
        }
        host = std::make_unique<QWidget>();
        host->resize(834, 643);  // the window's size: its chart's picture
        chart = new TRunChart(host.get(), choice);
        chart->Chart()->setGeometry(1, 1, 832, 470);
        chart->Reset(command.Settings.Step, command.Settings.TestsCount);
        chart->ShowView(command.View);
        chart->BeginRun(false, run);
    }

    const auto toStdout = [](const std::optional<QString>& path) { return path && *path == QLatin1String("-"); };
    FILE* log = toStdout(command.Csv) || toStdout(command.Phases) ? stderr : stdout;
    bool directNoted = false;  // how the files passed the page cache, said once
    QString runError;
    QEventLoop loop;
    QObject::connect(
        &worker, &TRunThread::TestDone, &loop,
        [&](const kelvaro::TTestRow& row) {
            std::fprintf(log, "%s\n", TFormKelvaro::LogLine(row).toLocal8Bit().constData());
            if (!directNoted && row.Direct != kelvaro::TDirectMode::None) {
                directNoted = true;
                std::fprintf(log, "%s\n", TFormKelvaro::DirectNote(row.Direct).toLocal8Bit().constData());
            }
            std::fflush(log);
            run.Add(row);
            if (chart != nullptr) {
                try {
                    chart->AddTest(row, false);
                } catch (const std::exception& failed) {
                    runError = QString::fromStdString(failed.what());
                    worker.Stop();
                }
            }
        },
        Qt::QueuedConnection);
    QObject::connect(
        &worker, &TRunThread::TestPhases, &loop,
        [&](const kelvaro::TSortPhases& phases) {
            run.LastPhases = phases;
            if (chart != nullptr) {
                chart->SetPhases(phases);
            }
        },
        Qt::QueuedConnection);
    QObject::connect(
        &worker, &TRunThread::RunEnded, &loop,
        [&](const QString& error) {
            if (runError.isEmpty()) {
                runError = error;
            }
            loop.quit();
        },
        Qt::QueuedConnection);
    TStopSignals stopSignals([&worker] { worker.Stop(); });
    worker.SetWorstData(command.Settings.WorstData);
    worker.StartRun(command.Settings);
    loop.exec();

    int status = stopSignals.Status();
    if (!runError.isEmpty()) {
        Complain(runError);
        status = 1;
    }
    // Each output is written whatever became of the others.
    const QStringList failures = WriteResults(command, run, chart, worker, stopSignals.Stopped());
    for (const QString& failure : failures) {
        Complain(failure);
    }
    if (!failures.isEmpty()) {
        status = 1;
    }
    return status;
}

// The command line beside the window, as a real child process with no display: the
// same settings and starting number give the window's table, and a copy started
// beside the window is refused with the window's own message.
#include "FormFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace kelvaro::test {
namespace {

struct TProgramRun {
    int Status = -1;
    QString Out;
    QString Err;
};

// The program with args in folder, with no display of any kind in its environment.
TProgramRun RunProgram(const QStringList& args, const QString& folder) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), QString());
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    program.start(QStringLiteral(KELVARO_PROGRAM), args);
    TProgramRun run;
    if (!program.waitForFinished(300000) || program.exitStatus() != QProcess::NormalExit) {
        return run;
    }
    run.Status = program.exitCode();
    run.Out = QString::fromUtf8(program.readAllStandardOutput());
    run.Err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// A CSV's lines with the time (the fifth field, never the same twice) left out.
QStringList WithoutTimes(const QByteArray& csv) {
    QStringList lines;
    for (const QString& line : QString::fromUtf8(csv).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // The header's "Время, мс" is quoted: its comma is no separator.
        QString plain = line;
        plain.replace(QStringLiteral("\"Время, мс\""), QStringLiteral("time"));
        QStringList fields = plain.split(QLatin1Char(','));
        if (fields.size() > 4) {
            fields[4] = QStringLiteral("time");
        }
        lines << fields.join(QLatin1Char(','));
    }
    return lines;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using CommandLineWindowTest = FormFixture;

// A run's CSV from the command line is the window's for the same settings and number:
// the same rows of the same sorts, field for field but the time.
TEST_F(CommandLineWindowTest, CsvEqualsTheWindowsForTheSameSettingsAndNumber) {
    struct Case {
        const char* name;
        TMethodChoice choice;
        QStringList options;
    };
    const auto choice = [](int ways, TInitialRuns runs, std::int32_t memory, std::int32_t block, TDataShape shape) {
        TMethodChoice c = Choice(ways, runs, memory, block, shape);
        c.Seed = 7;
        c.SeedFromClock = false;
        return c;
    };
    const Case cases[] = {
        {"default method", choice(2, TInitialRuns::Straight, 1024, 1, TDataShape::Random), {}},
        {"replacement selection",
         choice(4, TInitialRuns::Replacement, 64, 8, TDataShape::Random),
         {"--ways", "4", "--runs", "replacement", "--memory", "64", "--block", "8"}},
        {"natural runs on few distinct",
         choice(3, TInitialRuns::Natural, 1024, 1, TDataShape::FewDistinct),
         {"--ways", "3", "--runs", "natural", "--data", "few-distinct"}},
    };
    TFormKelvaro& form = CreateForm();
    Ui(form).SpinEditStep->SetValue(300);
    Ui(form).SpinEditTestsCount->SetValue(6);
    ASSERT_TRUE(QDir::current().mkdir(QStringLiteral("cli")));
    const QString cli = QDir::current().absoluteFilePath(QStringLiteral("cli"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.SetMethodChoice(c.choice);
        RunToEnd(form);
        form.SaveTableCsv(QStringLiteral("window.csv"));
        ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
        const TProgramRun run = RunProgram(QStringList{"--step", "300", "--tests", "6", "--seed", "7", "--csv", "out.csv"}
                                               << c.options,
                                           cli);
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
        const QStringList window = WithoutTimes(ReadAll(QStringLiteral("window.csv")));
        ASSERT_EQ(window.size(), 7);
        EXPECT_EQ(WithoutTimes(ReadAll(cli + QStringLiteral("/out.csv"))), window);
        EXPECT_EQ(run.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), LogLines().mid(LogLines().size() - 6));
        // the same data, so the same values sorted in the last test
        EXPECT_EQ(ReadBytes("cli/TestFile.txt"), ReadBytes("TestFile.txt"));
    }
}

// A copy started in the window's folder finds the data file locked: it stops before
// any test with the message a second window gets, on one line, and status 1.
TEST_F(CommandLineWindowTest, ASecondCopyIsRefusedAsTheWindowIsRefused) {
    CreateForm();
    ASSERT_TRUE(Messages.isEmpty());
    {
        TFormKelvaro second;  // a second window in the same folder: its start-up's error
    }
    ASSERT_EQ(Messages.size(), 1);
    const TProgramRun run = RunProgram({"--tests", "3", "--csv", "out.csv"}, QDir::currentPath());
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, QStringLiteral("kelvaro: ") + Messages.front() + QLatin1Char('\n'));
    EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
    EXPECT_FALSE(QFile::exists(QStringLiteral("out.csv")));
}

}  // namespace
}  // namespace kelvaro::test

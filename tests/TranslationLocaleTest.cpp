// The language the program picks at start-up from the system's preferred languages,
// which CTest sets for each run of this program: English where the system asks for it
// (first, or after a language with no translation), the program's Russian for Russian
// first, for C and for no language set. Each case is run in the environment it names.
#include "FormFixture.h"
#include "NumberText.h"
#include "SortStepWindow.h"
#include "Translation.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <qcustomplot.h>

namespace kelvaro::test {
namespace {

// What the window shows in one language.
struct TLanguageTexts {
    QString Installed;  // what InstallTranslations returns
    QString Title, Start, ChartTitle, XAxis, Log1, InUse, Number, Cancel;
    QStringList Bytes;  // 1, 2, 5, 21 and 22 bytes, each in its plural form
    QString Runs1;      // the step window's status at the start of a sort of one run
};

const TLanguageTexts English = {
    QStringLiteral("en"),
    QStringLiteral("External merge sort"),
    QStringLiteral("Start test"),
    QStringLiteral("External merge sort. A series of tests."),
    QStringLiteral("Number of values"),
    QStringLiteral("Number of passes: 7"),
    QStringLiteral("Could not create the file \"%1/TestFile.txt\": another process is using the file"),
    QStringLiteral("763.5"),
    QStringLiteral("Cancel"),  // Qt's own English
    {QStringLiteral("1 byte"), QStringLiteral("2 bytes"), QStringLiteral("5 bytes"), QStringLiteral("21 bytes"),
     QStringLiteral("22 bytes")},
    QStringLiteral("Pass 0 of 0 · 1 run · call 0 of "),
};
const TLanguageTexts Russian = {
    QString(),
    QStringLiteral("Быстрая сортировка"),
    QStringLiteral("Начать тест"),
    QStringLiteral("Быстрая сортировка. Серия испытаний."),
    QStringLiteral("Количество данных"),
    QStringLiteral("Количество операций: 7"),
    QStringLiteral("Не удалось создать файл \"%1/TestFile.txt\": файл используется другим процессом"),
    QStringLiteral("763,5"),
    QStringLiteral("Отмена"),  // Qt's own Russian, as before
    {QStringLiteral("1 байт"), QStringLiteral("2 байта"), QStringLiteral("5 байт"), QStringLiteral("21 байт"),
     QStringLiteral("22 байта")},
    QStringLiteral("Проход 0 из 0 · 1 серия · вызов 0 из "),
};

void ExpectLanguage(const TLanguageTexts& expected) {
    ASSERT_EQ(InstallTranslations(*qApp, {QStringLiteral(KELVARO_QM_DIR)}), expected.Installed)
        << "languages: " << QLocale::system().uiLanguages().join(',').toStdString();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), expected.Cancel);
    EXPECT_EQ(DecimalComma(763.5, 1), expected.Number);
    QStringList bytes;
    for (const std::int64_t n : {1, 2, 5, 21, 22}) bytes << FormatBytes(n);
    EXPECT_EQ(bytes, expected.Bytes);
    {
        TSortStepHooks hooks;
        hooks.Choice = [] {
            TMethodChoice choice;
            choice.Method.Runs = TInitialRuns::Natural;
            choice.Shape = TDataShape::Ascending;  // one natural run
            return choice;
        };
        TSortStepWindow steps(nullptr, std::move(hooks));
        steps.MakeData();
        const QString status = Part<QLabel>(steps, "LabelStatus")->text();
        EXPECT_TRUE(status.startsWith(expected.Runs1)) << status.toStdString();
    }

    TTempDir dir;
    QStringList messages;
    SetErrorPresenter([&](QWidget*, const QString& message) { messages << message; });
    auto holder = std::make_unique<TLockHolder>("TestFile.txt", "other copy");
    auto form = std::make_unique<TFormKelvaro>();
    EXPECT_EQ(messages, QStringList{expected.InUse.arg(QString::fromStdString(dir.Path()))});
    holder.reset();
    messages.clear();

    EXPECT_EQ(form->windowTitle(), expected.Title);
    EXPECT_EQ(Ui(*form).ButtoStartTest->text(), expected.Start);
    auto* title = qobject_cast<QCPTextElement*>(form->RunChart().Chart()->plotLayout()->element(0, 0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), expected.ChartTitle);
    EXPECT_EQ(form->RunChart().Chart()->xAxis->label(), expected.XAxis);
    Ui(*form).SpinEditTestsCount->SetValue(1);
    RunToEnd(*form);
    EXPECT_EQ(Ui(*form).MemoData->toPlainText(), expected.Log1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // The CSV keeps its point whatever the language.
    const QString csv = QString::fromUtf8(form->RunChart().Table().ToCsv());
    EXPECT_TRUE(csv.section(QStringLiteral("\r\n"), 1, 1).contains(QLatin1Char('.'))) << csv.toStdString();
    form.reset();
    SetErrorPresenter({});
}

TEST(Language, English) { ExpectLanguage(English); }

TEST(Language, Russian) { ExpectLanguage(Russian); }

}  // namespace
}  // namespace kelvaro::test

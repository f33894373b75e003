// Every text the user can see goes through Qt's translation: under a pseudo-translation
// that wraps each text in ⟦…⟧ no text of the window, its menus, dialogs and messages,
// its chart in every view, its log, progress and table, the step-through window is left
// unwrapped.
#include "Errors.h"
#include "FormFixture.h"
#include "MethodDialog.h"
#include "MethodNames.h"
#include "SortStepWindow.h"
#include "Posix.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <qcustomplot.h>

namespace kelvaro::test {
namespace {

const QChar Open(0x27E6);   // ⟦
const QChar Close(0x27E7);  // ⟧

class TPseudoTranslator : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int) const override {
        return QString(Open) + QString::fromUtf8(source) + Close;
    }
    bool isEmpty() const override { return false; }
};

// What of text no translation covers: text with every wrapped part taken out.
QString Unwrapped(QString text) {
    static const QRegularExpression wrapped(QStringLiteral("⟦[^⟦⟧]*⟧"));
    for (QString before; before != text;) {
        before = text;
        text.remove(wrapped);
    }
    return text;
}

// A text is translated when only numbers and signs are left outside its wrapped parts.
bool Translated(const QString& text) {
    const QString rest = Unwrapped(text);
    return std::none_of(rest.begin(), rest.end(), [](QChar c) { return c.isLetter() || c == Open || c == Close; });
}

// Collects the texts of a widget and its children: titles, captions, tooltips, the
// entries of its menus and combo boxes.
void CollectTexts(QWidget* widget, QStringList& texts) {
    QList<QWidget*> widgets = widget->findChildren<QWidget*>();
    widgets.prepend(widget);
    for (QWidget* w : widgets) {
        if (w->isWindow()) {
            texts << w->windowTitle();
        }
        texts << w->toolTip();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            texts << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            texts << button->text();
        } else if (auto* combo = qobject_cast<QComboBox*>(w);
                   combo != nullptr && !combo->isEditable() && combo->objectName() != QLatin1String("lookInCombo")) {
            // (a file dialog's folder list holds paths, no texts)
            for (int i = 0; i < combo->count(); ++i) {
                texts << combo->itemText(i);
            }
        } else if (auto* menu = qobject_cast<QMenu*>(w)) {
            for (QAction* action : menu->actions()) {
                texts << action->text() << action->toolTip();
            }
        }
    }
}

// The texts of the chart: its title, axis labels and legend entries.
QStringList ChartTexts(TChart* chart) {
    QStringList texts;
    if (auto* title = qobject_cast<QCPTextElement*>(chart->plotLayout()->element(0, 0))) {
        texts << title->text();
    }
    texts << chart->xAxis->label() << chart->yAxis->label();
    for (int i = 0; i < chart->plottableCount(); ++i) {
        texts << chart->plottable(i)->name();
    }
    return texts;
}

class TranslationTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        QCoreApplication::installTranslator(&Pseudo);
    }
    void TearDown() override {
        FormFixture::TearDown();
        QCoreApplication::removeTranslator(&Pseudo);
    }
    // Checks that texts holds no text left untranslated, naming where they came from.
    void ExpectTranslated(const QStringList& texts, const char* where) {
        int seen = 0;
        for (const QString& text : texts) {
            if (!text.isEmpty()) {
                ++seen;
                EXPECT_TRUE(Translated(text)) << where << ": \"" << text.toStdString() << '"';
            }
        }
        EXPECT_GT(seen, 0) << where << ": no text at all";
    }
    // Runs check on the dialog that the next call of open shows, then closes it.
    template <class Dialog>
    void CheckModal(const std::function<void()>& open, const char* where) {
        bool seen = false;
        QTimer::singleShot(0, Form.get(), [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << where << ": no dialog";
            seen = true;
            QStringList texts;
            CollectTexts(dialog, texts);
            if (auto* edit = Part<QLineEdit>(*dialog, "fileNameEdit")) {
                texts << edit->text();  // the name the dialog offers
            }
            ExpectTranslated(texts, where);
            dialog->reject();
        });
        open();
        EXPECT_TRUE(seen) << where;
    }

    TPseudoTranslator Pseudo;
};

TEST_F(TranslationTest, EveryVisibleTextIsTranslated) {
    TFormKelvaro& form = CreateShownForm();
    QStringList window;
    CollectTexts(&form, window);
    ExpectTranslated(window, "the window");

    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    ExpectTranslated(Ui(form).MemoData->toPlainText().split(QLatin1Char('\n')), "the log");
    ExpectTranslated({Ui(form).ProgressRun->format(), Ui(form).ProgressRun->text()}, "the progress text");
    ExpectTranslated(form.RunChart().Table().ToText().split(QLatin1Char('\n')), "the copied table");
    ExpectTranslated(QString::fromUtf8(form.RunChart().Table().ToCsv()).split(QStringLiteral("\r\n")).mid(0, 1), "the CSV header");
    ExpectTranslated(TRunTable::Tooltip(form.RunChart().Table().Rows().front()).split(QLatin1Char('\n')), "a point's tooltip");

    // The chart menu and its submenu, and the chart in every view.
    QStringList menus;
    CollectTexts(Ui(form).ChartMenu, menus);
    for (QAction* action : Ui(form).ChartMenu->actions()) {
        if (action->menu() != nullptr) {
            CollectTexts(action->menu(), menus);
        }
    }
    ExpectTranslated(menus, "the chart menu");
    for (QAction* view : Ui(form).ActionsChartView) {
        view->trigger();
        ExpectTranslated(ChartTexts(form.RunChart().Chart()), qPrintable(QStringLiteral("the chart, view ") + view->text()));
    }

    // The method dialog, and a run by a method of its: the method's line in the chart's
    // title, its models, the kept run's name, the table's method fields.
    CheckModal<TMethodDialog>([&] { Ui(form).ActionSortMethod->trigger(); }, "the method dialog");
    TMethodChoice choice;
    choice.Method.Ways = 4;
    choice.Method.Runs = TInitialRuns::Natural;
    choice.Method.Block = 4;
    choice.Shape = TDataShape::NearlySorted;
    form.SetMethodChoice(choice);
    Ui(form).ActionKeepRuns->setChecked(true);
    RunToEnd(form);
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    for (QAction* view : Ui(form).ActionsChartView) {
        view->trigger();
        ExpectTranslated(ChartTexts(form.RunChart().Chart()),
                         qPrintable(QStringLiteral("a method's chart, view ") + view->text()));
    }
    const TRunTable all = form.RunChart().AllRuns();
    ExpectTranslated(all.ToText().split(QLatin1Char('\n')), "the table of a method");
    ExpectTranslated(TRunTable::Tooltip(all.Rows().back()).split(QLatin1Char('\n')), "a method's point");

    // The step-through window along a sort: its controls, its status and operation
    // lines, its picture's save dialog.
    Ui(form).ActionSortSteps->trigger();
    TSortStepWindow* steps = Ui(form).SortStepWindow;
    ASSERT_NE(steps, nullptr);
    ASSERT_TRUE(steps->HasRecord());
    QStringList stepTexts;
    CollectTexts(steps, stepTexts);
    const auto stepLines = [steps] {
        return QStringList{Part<QLabel>(*steps, "LabelStatus")->text(),
                           Part<QLabel>(*steps, "LabelOperation")->text()};
    };
    for (int call = 0; call < 3; ++call) {
        stepTexts << stepLines();
        steps->StepForward();
    }
    steps->NextPass();
    stepTexts << stepLines();
    steps->ToEnd();
    stepTexts << stepLines();
    ExpectTranslated(stepTexts, "the step-through window");
    CheckModal<QFileDialog>([&] { Part<QPushButton>(*steps, "ButtonSavePicture")->click(); },
                            "the picture's save dialog");

    // The save dialogs, Qt's own texts in them included.
    CheckModal<QFileDialog>([&] { Ui(form).ActionSaveTableCsv->trigger(); }, "the table's save dialog");
    CheckModal<QFileDialog>([&] { Ui(form).BitBtnSaveChartBmp->click(); }, "the chart's save dialog");

    // An error of the engine, in its message box.
    SetErrorPresenter({});
    Ui(form).SpinEditStep->SetValue(2147483647);
    CheckModal<QMessageBox>([&] { Ui(form).ButtoStartTest->click(); }, "an error message");
}

// The engine's file errors are built again from their translated parts, the system's
// reason among them.
TEST_F(TranslationTest, EngineErrorsAreTranslated) {
    TLockHolder holder("TestFile.txt", "other copy");
    CreateForm();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages.front(), QStringLiteral("⟦Не удалось создать файл \"%1/TestFile.txt\": "
                                               "⟦файл используется другим процессом⟧⟧")
                                    .arg(QString::fromStdString(Dir.Path())));
    const QString reason = QStringLiteral("⟦Нет такого файла или каталога⟧");
    EXPECT_EQ(ErrorMessage(std::make_exception_ptr(EFileError(TFileOp::Size, "/a%2b", ENOENT))),
              QStringLiteral("⟦Не удалось узнать размер файла \"/a%2b\": ") + reason + Close);
}

}  // namespace
}  // namespace kelvaro::test

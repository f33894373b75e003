#include "UnitMain.h"

#include "PageCache.h"

#include "ErrorBoundary.h"
#include "Icons.h"
#include "MethodDialog.h"
#include "MethodNames.h"
#include "MethodSettings.h"
#include "PhaseTable.h"
#include "ProgramFiles.h"
#include "ProgressText.h"
#include "RunChecks.h"
#include "RunCost.h"
#include "RunTime.h"
#include "SaveDialog.h"
#include "SavePictureDialog.h"
#include "SaveWhole.h"
#include "SortEngine.h"
#include "SortStepWindow.h"
#include "WindowFont.h"

#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QKeyEvent>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

using kelvaro::TTestRow;

namespace {

// Places a child at left, top with the given size, as the control strip lays them out.
template <class Widget>
Widget* Place(Widget* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A strip of the window: a raised panel whose one child fills it inside the
// one-pixel bevel (the frame itself keeps that pixel free).
QVBoxLayout* FillLayout(QWidget* panel) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

}  // namespace

TFormKelvaro::TFormKelvaro(QWidget* parent) : QWidget(parent) {
    // First, so that the worker's own descriptor table starts with as little as can be.
    Worker_ = std::make_unique<TRunThread>(this);
    Worker_->setObjectName(QStringLiteral("Worker"));
    setObjectName(QStringLiteral("FormKelvaro"));
    setWindowTitle(tr("Быстрая сортировка"));
    setFont(WindowFont());  // before the children, which take it over
    Choice_ = LoadMethodChoice();
    move(205, 132);
    resize(834, 643);
    // No larger than the largest screens: a window's pixels are held in memory, four
    // bytes each, and a resize asked for beyond them would take gigabytes.
    setMaximumSize(MaxWindowSide, MaxWindowSide);

    auto* strips = new QVBoxLayout(this);
    strips->setContentsMargins(0, 0, 0, 0);
    strips->setSpacing(0);

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Chart_ = new TRunChart(Panel1, Choice_);
    FillLayout(Panel1)->addWidget(ChartMain());
    BuildChartButton();

    Panel3 = new TPanel(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(102);
    MemoData = new QPlainTextEdit(Panel3);
    MemoData->setObjectName(QStringLiteral("MemoData"));
    MemoData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The log is the program's record: read and copied, never edited, and no trap for
    // the keyboard (Tab moves on, as everywhere else in the window).
    MemoData->setReadOnly(true);
    MemoData->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    MemoData->setTabChangesFocus(true);
    FillLayout(Panel3)->addWidget(MemoData);

    Panel2 = new TPanel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(69);
    BuildControls();

    strips->addWidget(Panel1, 1);
    strips->addWidget(Panel3, 0);
    strips->addWidget(Panel2, 0);

    // In the free row of the control strip above the check boxes and the start button,
    // wide enough for the share and the time left; hidden while idle, so the idle
    // window is as designed.
    ProgressRun = Place(new TProgressBar(Panel2), 272, 3, 505, 18);
    ProgressRun->setObjectName(QStringLiteral("ProgressRun"));
    ProgressRun->setRange(0, 1000);
    ProgressRun->setAlignment(Qt::AlignCenter);
    ProgressRun->hide();
    BuildChartMenu();

    connect(ButtoStartTest, &QPushButton::clicked, this, Guarded(this, &TFormKelvaro::ButtoStartTestToggle));
    ButtoStartTest->installEventFilter(this);
    // The worker's reports, queued into this thread in the order they were sent.
    connect(Worker_.get(), &TRunThread::RunLengths, Chart_, Guarded(this, Chart_, &TRunChart::SetRunLengths),
            Qt::QueuedConnection);
    connect(Worker_.get(), &TRunThread::TestPhases, Chart_, Guarded(this, Chart_, &TRunChart::SetPhases),
            Qt::QueuedConnection);
    connect(Worker_.get(), &TRunThread::TestDone, this, Guarded(this, &TFormKelvaro::TestDone), Qt::QueuedConnection);
    connect(Worker_.get(), &TRunThread::Progress, this, Guarded(this, &TFormKelvaro::RunProgress),
            Qt::QueuedConnection);
    connect(Worker_.get(), &TRunThread::RunEnded, this, Guarded(this, &TFormKelvaro::RunEnded), Qt::QueuedConnection);
    // The worst-case box is read for each test, a change during a run included.
    Worker_->SetWorstData(CheckBoxWorstData->isChecked());
    connect(CheckBoxWorstData, &QCheckBox::toggled, this, Guarded(this, Worker_.get(), &TRunThread::SetWorstData));
    connect(BitBtnSaveChartBmp, &QPushButton::clicked, this, Guarded(this, &TFormKelvaro::BitBtnSaveChartBmpClick));

    Guarded(this, &TFormKelvaro::FormCreate)();
}

TFormKelvaro::~TFormKelvaro() {
    // Before anything else goes: stops the run, waits for the worker and closes the
    // data file, so that the lock is free once the window is.
    Worker_.reset();
}

void TFormKelvaro::ButtoStartTestToggle() {
    if (Running_) {
        StopRun();
    } else {
        ButtoStartTestClick();
        Started_.start();
    }
}

void TFormKelvaro::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && Running_) {
        StopRun();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TFormKelvaro::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ButtoStartTest && Running_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        Started_.isValid() && Started_.elapsed() < QApplication::doubleClickInterval()) {
        return true;  // the second press of a double click: the first one started this run
    }
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == ButtoStartTest && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !key->isAutoRepeat()) {
        ButtoStartTest->click();
        return true;
    }
    if (watched == ChartMain() && (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 &&
                                                                key->modifiers() == Qt::ShiftModifier))) {
        RunGuarded(this, [this] { PopupChartMenu(ChartMain()->rect().center()); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormKelvaro::closeEvent(QCloseEvent* event) {
    if (SortStepWindow != nullptr) {
        SortStepWindow->close();
    }
    StopRun();  // the destructor waits for the worker, which by then is on its way out
    QWidget::closeEvent(event);
}

void TFormKelvaro::BuildChartMenu() {
    ChartMenu = new QMenu(ChartMain());
    ChartMenu->setObjectName(QStringLiteral("ChartMenu"));
    ActionCopyTable = ChartMenu->addAction(tr("Копировать таблицу"));
    ActionCopyTable->setObjectName(QStringLiteral("ActionCopyTable"));
    ActionSaveTableCsv = ChartMenu->addAction(tr("Сохранить таблицу в CSV…"));
    ActionSaveTableCsv->setObjectName(QStringLiteral("ActionSaveTableCsv"));
    ActionLastPhases = ChartMenu->addAction(tr("Фазы последнего теста…"));
    ActionLastPhases->setObjectName(QStringLiteral("ActionLastPhases"));
    ActionLastPhases->setEnabled(false);
    connect(ActionLastPhases, &QAction::triggered, this, Guarded(this, &TFormKelvaro::ShowLastPhases));
    ChartMenu->addSeparator();
    ActionLogScale = ChartMenu->addAction(tr("Логарифмическая шкала"));
    ActionLogScale->setObjectName(QStringLiteral("ActionLogScale"));
    ActionLogScale->setCheckable(true);
    ActionShowAll = ChartMenu->addAction(tr("Показать всё"));
    ActionShowAll->setObjectName(QStringLiteral("ActionShowAll"));
    ChartViewMenu = ChartMenu->addMenu(tr("Показывать"));
    ChartViewMenu->setObjectName(QStringLiteral("ChartViewMenu"));
    auto* views = new QActionGroup(ChartViewMenu);  // one view at a time
    for (const TChartView view : AllChartViews) {
        QAction* action = ChartViewMenu->addAction(ViewName(view));
        action->setCheckable(true);
        action->setChecked(view == Chart_->View());
        views->addAction(action);
        ActionsChartView.append(action);
        connect(action, &QAction::triggered, this, Guarded(this, [this, view] { ShowChartView(view); }));
    }
    ActionKeepRuns = ChartMenu->addAction(tr("Оставлять прошлые серии"));
    ActionKeepRuns->setObjectName(QStringLiteral("ActionKeepRuns"));
    ActionKeepRuns->setCheckable(true);
    ChartMenu->addSeparator();
    ActionSortMethod = ChartMenu->addAction(tr("Метод сортировки…"));
    ActionSortMethod->setObjectName(QStringLiteral("ActionSortMethod"));
    ActionSortMethod->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    addAction(ActionSortMethod);  // the shortcut works in the whole window
    connect(ActionSortMethod, &QAction::triggered, this, Guarded(this, &TFormKelvaro::SortMethodClick));
    ActionSortSteps = ChartMenu->addAction(tr("Ход сортировки…"));
    ActionSortSteps->setObjectName(QStringLiteral("ActionSortSteps"));
    ActionSortSteps->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    addAction(ActionSortSteps);  // Ctrl+T anywhere in the window, not only in the menu
    connect(ActionSortSteps, &QAction::triggered, this, Guarded(this, &TFormKelvaro::ShowSortSteps));
    ChartMenu->addSeparator();
    ActionSaveReport = ChartMenu->addAction(tr("Сохранить отчёт…"));
    ActionSaveReport->setObjectName(QStringLiteral("ActionSaveReport"));
    connect(ActionSaveReport, &QAction::triggered, this, Guarded(this, &TFormKelvaro::SaveReportClick));
    ActionPrint = ChartMenu->addAction(tr("Печать…"));
    ActionPrint->setObjectName(QStringLiteral("ActionPrint"));
    ActionPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addAction(ActionPrint);  // Ctrl+P anywhere in the window
    connect(ActionPrint, &QAction::triggered, this, Guarded(this, &TFormKelvaro::PrintClick));
    connect(ActionCopyTable, &QAction::triggered, this, Guarded(this, &TFormKelvaro::CopyTable));
    connect(ActionSaveTableCsv, &QAction::triggered, this, Guarded(this, &TFormKelvaro::SaveTableCsvClick));
    connect(ActionLogScale, &QAction::toggled, this, Guarded(this, ChartMain(), &TChart::SetLogarithmicX));
    connect(ActionShowAll, &QAction::triggered, this, Guarded(this, ChartMain(), &TChart::ShowAll));
    // Enabled only when there is a table to take away.
    connect(ChartMenu, &QMenu::aboutToShow, this, Guarded(this, [this] {
                const bool rows = !Chart_->Table().IsEmpty() || !Chart_->KeptRuns().IsEmpty();
                ActionCopyTable->setEnabled(rows);
                ActionSaveTableCsv->setEnabled(rows);
                ActionLastPhases->setEnabled(Chart_->Run() != nullptr && !Chart_->Table().IsEmpty());
            }));
    ChartMain()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The chart takes the focus by a click or Tab, and then opens its menu by the keyboard.
    ChartMain()->setFocusPolicy(Qt::StrongFocus);
    ChartMain()->installEventFilter(this);
    connect(ChartMain(), &QWidget::customContextMenuRequested, this, Guarded(this, &TFormKelvaro::PopupChartMenu));

    ChartMain()->setMouseTracking(true);
    connect(ChartMain(), &QCustomPlot::mouseMove, this, Guarded(this, &TFormKelvaro::ChartMouseMove));
}

void TFormKelvaro::PopupChartMenu(const QPoint& pos) { ChartMenu->popup(ChartMain()->mapToGlobal(pos)); }

void TFormKelvaro::ShowSortSteps() {
    if (SortStepWindow == nullptr) {
        TSortStepHooks hooks;
        hooks.WorstData = [this] { return CheckBoxWorstData->isChecked(); };
        hooks.Choice = [this] { return Choice_; };
        hooks.RefuseTarget = [this](const QString& FileName, const QString& failText) {
            RefuseProgramFiles(FileName, failText);
        };
        SortStepWindow = new TSortStepWindow(this, std::move(hooks));
    }
    SortStepWindow->Open();
}

void TFormKelvaro::ShowLastPhases() {
    const TRunRecord* run = Chart_->Run();
    if (run == nullptr || run->Table.IsEmpty()) {
        return;
    }
    if (PhasesDialog == nullptr) {
        PhasesDialog = new TPhasesDialog(this);
        PhasesDialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    const TTestRow& last = run->Table.Rows().back();
    PhasesDialog->Show(tr("Последний тест: n = %1, %2").arg(last.N).arg(RunName(last.Method, last.Shape)),
                       run->LastPhases);
}

void TFormKelvaro::BuildChartButton() {
    TChart* chart = ChartMain();
    // The export button lies on the chart and keeps its place from the chart's top left.
    BitBtnSaveChartBmp = Place(new QPushButton(chart), 792, 435, 32, 30);
    BitBtnSaveChartBmp->setObjectName(QStringLiteral("BitBtnSaveChartBmp"));
    BitBtnSaveChartBmp->setIcon(SaveChartGlyph());
    BitBtnSaveChartBmp->setIconSize(QSize(24, 24));
    BitBtnSaveChartBmp->setToolTip(tr("Сохранить график в файл BMP"));
}

void TFormKelvaro::BuildControls() {
    Label1 = Place(new QLabel(tr("Шаг тестов"), Panel2), 8, 8, 59, 13);
    Label1->setObjectName(QStringLiteral("Label1"));
    SpinEditStep = Place(new TSpinEdit(Panel2), 8, 24, 121, 22);
    SpinEditStep->setObjectName(QStringLiteral("SpinEditStep"));
    SpinEditStep->SetValue(100);
    Label2 = Place(new QLabel(tr("Количество тестов"), Panel2), 144, 8, 98, 13);
    Label2->setObjectName(QStringLiteral("Label2"));
    SpinEditTestsCount = Place(new TSpinEdit(Panel2), 144, 24, 121, 22);
    SpinEditTestsCount->setObjectName(QStringLiteral("SpinEditTestsCount"));
    SpinEditTestsCount->SetValue(10);
    CheckBoxEnableAnimation = Place(new QCheckBox(tr("Включить анимацию"), Panel2), 408, 32, 137, 17);
    CheckBoxEnableAnimation->setObjectName(QStringLiteral("CheckBoxEnableAnimation"));
    CheckBoxEnableAnimation->setChecked(true);
    CheckBoxWorstData = Place(new QCheckBox(tr("Худший вариант"), Panel2), 560, 32, 105, 17);
    CheckBoxWorstData->setObjectName(QStringLiteral("CheckBoxWorstData"));
    ButtoStartTest = Place(new QPushButton(tr("Начать тест"), Panel2), 680, 24, 97, 25);
    ButtoStartTest->setObjectName(QStringLiteral("ButtoStartTest"));
    // Labels size themselves to their caption; check boxes grow when the font is wider
    // than the one the strip was laid out for, so no caption is cut.
    for (QLabel* label : {Label1, Label2}) {
        label->adjustSize();
    }
    for (QCheckBox* box : {CheckBoxEnableAnimation, CheckBoxWorstData}) {
        box->resize(qMax(box->width(), box->sizeHint().width()), box->height());
    }

    setTabOrder(ButtoStartTest, SpinEditStep);
    setTabOrder(SpinEditStep, SpinEditTestsCount);
    setTabOrder(SpinEditTestsCount, CheckBoxWorstData);
    setTabOrder(CheckBoxWorstData, CheckBoxEnableAnimation);
}

void TFormKelvaro::FormCreate() {
    Chart_->Reset(SpinEditStep->Value(), SpinEditTestsCount->Value());
    // A settings file that is no regular file was left alone, the defaults taken: said
    // here once, and not again when a choice can't be kept in it.
    const QString refusal = SettingsFileRefusal();
    if (!refusal.isEmpty()) {
        SettingsUnsavedShown_ = true;
        ShowError(this, refusal);
    }
    CreateDataFile();
}

void TFormKelvaro::CreateDataFile() {
    const QString error = Worker_->CreateDataFile(false);
    if (!error.isEmpty()) {
        throw std::runtime_error(error.toStdString());
    }
}

void TFormKelvaro::EnsureDataFile() {
    const QString error = Worker_->CreateDataFile(true);
    if (!error.isEmpty()) {
        throw std::runtime_error(error.toStdString());
    }
}

void TFormKelvaro::ShowChartView(TChartView view) {
    ActionsChartView[int(view)]->setChecked(true);
    Chart_->ShowView(view);
}

TRunSettings TFormKelvaro::ControlsSettings() const {
    TRunSettings settings;
    settings.Step = SpinEditStep->Value();
    settings.TestsCount = SpinEditTestsCount->Value();
    settings.Method = Choice_.Method;
    settings.Shape = Choice_.Shape;
    settings.WorstData = CheckBoxWorstData->isChecked();
    settings.FillNumber = Choice_.FillNumber();
    settings.Disk = Choice_.Disk;
    settings.Progress = Options_.Progress;
    return settings;
}

void TFormKelvaro::ButtoStartTestClick() {
    const TRunSettings settings = ControlsSettings();
    const std::int32_t TestsCount = settings.TestsCount;
    // Refused before the last run's results and files are touched.
    CheckRun(settings, Options_);
    EnsureDataFile();
    // The chart's reset can't fail: the curve is two numbers. The worker starts first,
    // so that the reset's redraw goes on while test 1 runs: its results come queued,
    // after this handler.
    Worker_->StartRun(settings);
    ShowRunning(true);
    if (settings.Progress.Show && TestsCount > 0) {
        RunClock_.start();
        ProgressRun->show();
        RunProgress(1, TestsCount, 0, 1);  // the start: the worker reports once an interval has passed
    }
    // With runs kept, the last one joins them (the oldest going); else the chart is cleared.
    // The chart holds the run's record from now on, which its tests fill.
    Chart_->BeginRun(ActionKeepRuns->isChecked(), StartRecord(settings));
    DirectNoted_ = false;
    StopAsked_ = false;
}

void TFormKelvaro::StopRun() {
    if (Running_) {
        StopAsked_ = true;
        Worker_->Stop();
    }
}

bool TFormKelvaro::RunOnChartStopped() const {
    const TRunRecord* run = Chart_->Run();
    return StopAsked_ && !Running_ && run != nullptr && std::int64_t(run->Table.Rows().size()) < run->TestsCount;
}

void TFormKelvaro::ShowRunning(bool running) {
    Running_ = running;
    ButtoStartTest->setText(running ? tr("Остановить") : tr("Начать тест"));
    // The run read the spin boxes at its start; the check boxes stay live.
    SpinEditStep->setEnabled(!running);
    SpinEditTestsCount->setEnabled(!running);
    ActionSortMethod->setEnabled(!running);  // the run's chart is drawn for its own method
    // Without animation the new points show once the run is over.
    ChartMain()->HoldLive(running && !CheckBoxEnableAnimation->isChecked());
    if (!running) {
        ProgressRun->hide();
    }
}

void TFormKelvaro::TestDone(const TTestRow& row) {
    MemoData->appendPlainText(LogLine(row));
    if (!DirectNoted_ && row.Direct != kelvaro::TDirectMode::None) {
        DirectNoted_ = true;  // once a run: how its files passed the page cache
        MemoData->appendPlainText(DirectNote(row.Direct));
    }
    Chart_->AddTest(row, CheckBoxEnableAnimation->isChecked());
}

QString TFormKelvaro::LogLine(const TTestRow& row) { return tr("Количество операций: %1").arg(row.Passes); }

QString TFormKelvaro::DirectNote(kelvaro::TDirectMode mode) {
    const char* note = kelvaro::DirectModeNote(mode);
    return note != nullptr ? QCoreApplication::translate("kelvaro", note) : QString();
}

void TFormKelvaro::RunProgress(int test, int tests, quint64 callsSoFar, quint64 runCalls) {
    if (!Running_ || ProgressRun->isHidden()) {
        return;
    }
    const quint64 whole = std::max<quint64>(1, runCalls);
    const double share = double(std::min(callsSoFar, whole)) / double(whole);
    // The time left, from the pace so far, once there is a pace to go by.
    std::optional<double> secondsLeft;
    const double seconds = double(RunClock_.elapsed()) / 1000;
    if (share > 0 && seconds >= 1) {
        secondsLeft = seconds * (1 - share) / share;
    }
    ProgressRun->setFormat(ProgressText(test, tests, share, secondsLeft));
    ProgressRun->setValue(int(share * 1000));
}

TChart* TFormKelvaro::ChartMain() const { return Chart_->Chart(); }

void TFormKelvaro::RunEnded(const QString& error) {
    ShowRunning(false);
    if (!error.isEmpty()) {
        ShowError(this, error);
    }
    emit RunFinished();
}

namespace {

// Shows dialog, made for this one save, in the folder where the last one of its kind
// was left, and returns the file chosen (empty when cancelled). The dialog goes once it is
// answered: one kept from save to save would watch its folder all the while, and every
// write of the sort there would pay for it. open points at it while it is shown.
template <class Dialog>
QString ChooseOnce(Dialog* dialog, QPointer<Dialog>& open, QString& folder) {
    open = dialog;
    const auto gone = qScopeGuard([&] {
        if (open) {
            folder = open->Folder();
            delete open.data();
        }
    });
    open->RestoreFolder(folder);
    return open->ChosenFile();
}

// The same for a save dialog of filter and default name, named objectName while open.
QString ChooseSaveFile(QWidget* parent, const QString& filter, const QString& name, const char* objectName,
                       QPointer<TSaveDialog>& open, QString& folder) {
    auto* dialog = new TSaveDialog(parent, filter, name);
    dialog->setObjectName(QString::fromLatin1(objectName));
    return ChooseOnce(dialog, open, folder);
}

}  // namespace

void TFormKelvaro::BitBtnSaveChartBmpClick() {
    auto* dialog = new TSavePictureDialog(this);
    dialog->setObjectName(QStringLiteral("SavePictureDialogChart"));
    // The filter chosen, read as the dialog is answered (it goes once answered).
    TPictureFormat filter = TPictureFormat::Bmp;
    connect(dialog, &QDialog::accepted, dialog, [dialog, &filter] { filter = dialog->FilterFormat(); });
    const QString file = ChooseOnce(dialog, SavePictureDialogChart, ChartDialogFolder_);
    if (!file.isEmpty()) {
        SaveChart(file, PictureFormatOf(file).value_or(filter));
    }
}

void TFormKelvaro::RefuseProgramFiles(const QString& FileName, const QString& failText) const {
    RefuseProgramFile(FileName, failText, [this](const std::string& path) { return Worker_->IsDataFile(path); });
}

void TFormKelvaro::SaveChartBmp(const QString& FileName) { SaveChart(FileName, TPictureFormat::Bmp); }

void TFormKelvaro::SaveChart(const QString& FileName, TPictureFormat format) {
    RefuseProgramFiles(FileName, TChart::SaveFailText());
    ChartMain()->SaveToFile(FileName, format);
}

void TFormKelvaro::CopyTable() { QApplication::clipboard()->setText(Chart_->AllRuns().ToText()); }

void TFormKelvaro::SortMethodClick() {
    if (Running_) {
        return;
    }
    if (MethodDialog == nullptr) {
        MethodDialog = new TMethodDialog(this);
    }
    MethodDialog->SetChoice(Choice_);
    if (MethodDialog->exec() == QDialog::Accepted) {
        SetMethodChoice(MethodDialog->Choice());
    }
}

void TFormKelvaro::SetMethodChoice(const TMethodChoice& choice) {
    kelvaro::CheckSortMethod(choice.Method);  // refused whole, before anything changes
    Choice_ = choice;
    Chart_->SetMethod(choice);
    const QString unsaved = SaveMethodChoice(choice);
    if (!unsaved.isEmpty() && !SettingsUnsavedShown_) {
        SettingsUnsavedShown_ = true;  // once a session: the choice still holds
        ShowError(this, unsaved);
    }
}

void TFormKelvaro::SaveTableCsv(const QString& FileName) {
    const QString failText = tr("Не удалось сохранить таблицу в файл");
    RefuseProgramFiles(FileName, failText);
    SaveWhole(FileName, Chart_->AllRuns().ToCsv(), failText);
}

void TFormKelvaro::SaveTableCsvClick() {
    const QString file = ChooseSaveFile(this, tr("CSV (*.csv)"), tr("Испытания.csv"), "SaveTableDialog",
                                        SaveTableDialog, TableDialogFolder_);
    if (!file.isEmpty()) {
        SaveTableCsv(file);
    }
}


void TFormKelvaro::SaveReport(const QString& FileName) {
    const QString failText = ReportFailText();
    RefuseProgramFiles(FileName, failText);
    SaveWhole(FileName, ReportPdf(*Chart_, StartRecord(ControlsSettings()), FileName, failText, RunOnChartStopped()), failText);
}

void TFormKelvaro::SaveReportClick() {
    const QString file = ChooseSaveFile(this, tr("PDF (*.pdf)"), tr("Отчёт.pdf"), "SaveReportDialog",
                                        SaveReportDialog, ReportDialogFolder_);
    if (!file.isEmpty()) {
        SaveReport(file);
    }
}

void TFormKelvaro::PrintReport(QPrinter& printer) {
    const QString failText = tr("Не удалось напечатать отчёт");
    const TRunRecord next = StartRecord(ControlsSettings());
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    if (file.isEmpty()) {
        if (!PaintReport(printer, *Chart_, next, RunOnChartStopped())) {
            throw std::runtime_error(failText.toStdString());
        }
        return;
    }
    // Printing to a file is a save like the others: the same refusals, and the file
    // written whole or not at all. The printer never opens the file itself, which
    // would replace the program's own files and wait for good on a named pipe.
    RefuseProgramFiles(file, failText);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPdfVersion(printer.pdfVersion());
        pdf.setResolution(printer.resolution());
        pdf.setPageLayout(printer.pageLayout());
        pdf.setTitle(printer.docName());
        pdf.setCreator(printer.creator());
        if (!PaintReport(pdf, *Chart_, next, RunOnChartStopped())) {
            throw std::runtime_error(failText.toStdString());
        }
    }
    SaveWhole(file, bytes, failText);
}

void TFormKelvaro::PrintClick() {
    // At 96 dpi, the chart's pixels: the report is drawn in them (Report.h).
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setResolution(96);
    printer.setDocName(tr("Отчёт о серии испытаний"));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (dialog.exec() == QDialog::Accepted) {
        PrintReport(printer);
    }
}

void TFormKelvaro::ChartMouseMove(QMouseEvent* event) {
    const QString text = Chart_->HoverText(event->pos());
    if (text.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(event->globalPosition().toPoint(), text, ChartMain());
    }
}

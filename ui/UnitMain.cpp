#include "UnitMain.h"

#include "ErrorBoundary.h"
#include "Icons.h"
#include "MethodDialog.h"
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
#include <QClipboard>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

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
    Worker_ = std::make_unique<TRunThread>();
    setObjectName(QStringLiteral("FormKelvaro"));
    setWindowTitle(tr("Быстрая сортировка"));
    setFont(WindowFont());  // before the children, which take it over
    Choice_ = LoadMethodChoice();
    move(205, 132);
    resize(834, 643);

    auto* strips = new QVBoxLayout(this);
    strips->setContentsMargins(0, 0, 0, 0);
    strips->setSpacing(0);

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ChartMain = new TChart(Panel1);
    ChartMain->setObjectName(QStringLiteral("ChartMain"));
    FillLayout(Panel1)->addWidget(ChartMain);
    BuildChart();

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
    ApplyMethodTitle();

    connect(ButtoStartTest, &QPushButton::clicked, this, Guarded(this, &TFormKelvaro::ButtoStartTestToggle));
    ButtoStartTest->installEventFilter(this);
    // The worker's reports, queued into this thread in the order they were sent.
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
    if (watched == ChartMain && (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 &&
                                                                key->modifiers() == Qt::ShiftModifier))) {
        RunGuarded(this, [this] { PopupChartMenu(ChartMain->rect().center()); });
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
    ChartMenu = new QMenu(ChartMain);
    ChartMenu->setObjectName(QStringLiteral("ChartMenu"));
    ActionCopyTable = ChartMenu->addAction(tr("Копировать таблицу"));
    ActionSaveTableCsv = ChartMenu->addAction(tr("Сохранить таблицу в CSV…"));
    ChartMenu->addSeparator();
    ActionLogScale = ChartMenu->addAction(tr("Логарифмическая шкала"));
    ActionLogScale->setCheckable(true);
    ActionShowAll = ChartMenu->addAction(tr("Показать всё"));
    ChartViewMenu = ChartMenu->addMenu(tr("Показывать"));
    ChartViewMenu->setObjectName(QStringLiteral("ChartViewMenu"));
    auto* views = new QActionGroup(ChartViewMenu);  // one view at a time
    for (const TChartView view : AllChartViews) {
        QAction* action = ChartViewMenu->addAction(ViewName(view));
        action->setCheckable(true);
        action->setChecked(view == View_);
        views->addAction(action);
        ActionsChartView.append(action);
        connect(action, &QAction::triggered, this, Guarded(this, [this, view] { ShowChartView(view); }));
    }
    ActionKeepRuns = ChartMenu->addAction(tr("Оставлять прошлые серии"));
    ActionKeepRuns->setCheckable(true);
    ChartMenu->addSeparator();
    ActionSortMethod = ChartMenu->addAction(tr("Метод сортировки…"));
    ActionSortMethod->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    addAction(ActionSortMethod);  // the shortcut works in the whole window
    connect(ActionSortMethod, &QAction::triggered, this, Guarded(this, &TFormKelvaro::SortMethodClick));
    ActionSortSteps = ChartMenu->addAction(tr("Ход сортировки…"));
    ActionSortSteps->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    addAction(ActionSortSteps);  // Ctrl+T anywhere in the window, not only in the menu
    connect(ActionSortSteps, &QAction::triggered, this, Guarded(this, &TFormKelvaro::ShowSortSteps));
    connect(ActionCopyTable, &QAction::triggered, this, Guarded(this, &TFormKelvaro::CopyTable));
    connect(ActionSaveTableCsv, &QAction::triggered, this, Guarded(this, &TFormKelvaro::SaveTableCsvClick));
    connect(ActionLogScale, &QAction::toggled, this, Guarded(this, ChartMain, &TChart::SetLogarithmicX));
    connect(ActionShowAll, &QAction::triggered, this, Guarded(this, ChartMain, &TChart::ShowAll));
    // Enabled only when there is a table to take away.
    connect(ChartMenu, &QMenu::aboutToShow, this, Guarded(this, [this] {
                ActionCopyTable->setEnabled(!RunTable.IsEmpty() || !KeptRuns_->IsEmpty());
                ActionSaveTableCsv->setEnabled(!RunTable.IsEmpty() || !KeptRuns_->IsEmpty());
            }));
    ChartMain->setContextMenuPolicy(Qt::CustomContextMenu);
    // The chart takes the focus by a click or Tab, and then opens its menu by the keyboard.
    ChartMain->setFocusPolicy(Qt::StrongFocus);
    ChartMain->installEventFilter(this);
    connect(ChartMain, &QWidget::customContextMenuRequested, this, Guarded(this, &TFormKelvaro::PopupChartMenu));

    ChartMain->setMouseTracking(true);
    connect(ChartMain, &QCustomPlot::mouseMove, this, Guarded(this, &TFormKelvaro::ChartMouseMove));
}

void TFormKelvaro::PopupChartMenu(const QPoint& pos) { ChartMenu->popup(ChartMain->mapToGlobal(pos)); }

void TFormKelvaro::ShowSortSteps() {
    if (SortStepWindow == nullptr) {
        TSortStepHooks hooks;
        hooks.WorstData = [this] { return CheckBoxWorstData->isChecked(); };
        hooks.RefuseTarget = [this](const QString& FileName, const QString& failText) {
            RefuseProgramFiles(FileName, failText);
        };
        SortStepWindow = new TSortStepWindow(this, std::move(hooks));
    }
    SortStepWindow->Open();
}

void TFormKelvaro::BuildChart() {
    TChart* chart = ChartMain;
    chart->setBackground(Qt::white);
    chart->axisRect()->setBackground(Qt::NoBrush);

    chart->plotLayout()->insertRow(0);
    auto* title = new QCPTextElement(chart, tr("Быстрая сортировка. Серия испытаний."), font());
    title->setTextColor(QColor(0, 0, 128));
    chart->plotLayout()->addElement(0, 0, title);

    chart->xAxis->setLabel(tr("Количество данных"));
    chart->yAxis->setLabel(tr("Число операций"));
    const QPen grid(QColor(0xC0, 0xC0, 0xC0), 0, Qt::SolidLine);
    for (QCPAxis* axis : {chart->xAxis, chart->yAxis}) {
        axis->grid()->setPen(grid);
        axis->setLabelFont(font());
        axis->setTickLabelFont(font());
    }

    // The legend goes below the plot, its entries side by side.
    chart->legend->setVisible(true);
    chart->legend->setFont(font());
    chart->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    chart->axisRect()->insetLayout()->take(chart->legend);
    // The legend row: the legend centred between two empty cells that take the slack.
    auto* legendRow = new QCPLayoutGrid;
    chart->plotLayout()->addElement(2, 0, legendRow);
    legendRow->addElement(0, 0, new QCPLayoutElement(chart));
    legendRow->addElement(0, 1, chart->legend);
    legendRow->addElement(0, 2, new QCPLayoutElement(chart));
    legendRow->setMargins(QMargins(0, 0, 0, 6));
    chart->plotLayout()->setRowStretchFactor(2, 0.001);

    Series1 = chart->AddLineSeries(MeasuredTitle(View_), QColor(Qt::red));
    Series1->Graph()->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssStar, 7));
    Series2 = chart->AddFunctionSeries(ModelTitle(View_, std::nullopt), QColor(0x80, 0x00, 0x80),
                                       ViewModel(View_, std::nullopt));
    QPen wide = Series2->pen();
    wide.setWidth(2);
    Series2->setPen(wide);
    chart->SetLiveSeries(Series1);  // the series that grows during a run
    KeptRuns_ = std::make_unique<TKeptRuns>(chart);
    chart->legend->setMaximumSize(chart->legend->minimumOuterSizeHint());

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
    ResetChart(1, SpinEditStep->Value(), SpinEditTestsCount->Value());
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

void TFormKelvaro::ResetChart(std::int32_t Increment, std::int32_t Step, std::int32_t TestsCount) {
    if (Increment < 1) {
        throw std::invalid_argument(tr("Шаг построения графика должен быть положительным").toStdString());
    }
    // The new curve and points are shown whole, whatever part of the old ones was
    // zoomed in on; the scale stays as the user set it.
    ChartMain->ShowAll();
    // 64-bit, so that the product can't overflow (ResetChart is called with settings no
    // run has checked). The curve holds no points: its domain is two numbers, and the
    // chart draws it for the view it shows.
    const std::int64_t last = std::int64_t(Step) * TestsCount;
    Series1->Clear();
    Series2->Clear();
    ChartMain->Repaint();
    CurveLast_ = last;
    CurveIncrement_ = Increment;
    ApplyChartView();  // the view's model over the new domain (the time's follows the tests)
}

std::optional<kelvaro::TNLogNFit> TFormKelvaro::TimeFit() const {
    kelvaro::TNLogNFit fit;
    if (!kelvaro::FitNLog2N(RunTable.Rows(), fit)) {
        return std::nullopt;
    }
    return fit;
}

void TFormKelvaro::ShowChartView(TChartView view) {
    View_ = view;
    ActionsChartView[int(view)]->setChecked(true);
    ApplyChartView();
    ChartMain->ShowAll();  // the old view's zoom means nothing in the new one
}

void TFormKelvaro::ApplyChartView() {
    const std::optional<kelvaro::TNLogNFit> fit = View_ == TChartView::Time ? TimeFit() : std::nullopt;
    ChartMain->yAxis->setLabel(ViewName(View_));
    ChartMain->SetWholeValues(View_ != TChartView::Time);  // the time alone is no count
    ChartMain->SetEmptyKeys(double(CurveLast_));
    Series1->Graph()->setName(NameRun_ ? RunName_ : MeasuredTitle(View_));
    Series2->setName(MethodModelTitle(View_, fit, Choice_.Method));
    KeptRuns_->Apply(View_);
    ChartMain->legend->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    ChartMain->legend->setMaximumSize(ChartMain->legend->minimumOuterSizeHint());
    TModel model = MethodViewModel(View_, fit, Choice_.Method);
    if (model) {
        Series2->SetFunction(std::move(model));
        Series2->SetDomain(CurveLast_, CurveIncrement_);
    } else {
        Series2->Clear();  // no curve until there is a test to fit to
    }
    // The measured points again, from the table, the origin first as a run starts.
    const bool started = !Series1->IsEmpty();
    Series1->Clear();
    if (started) {
        Series1->AddXY(0, 0);
        for (const TTestRow& row : RunTable.Rows()) {
            Series1->AddXY(row.N, MeasuredValue(View_, row));
        }
    }
}

void TFormKelvaro::ButtoStartTestClick() {
    const std::int32_t Step = SpinEditStep->Value();
    const std::int32_t TestsCount = SpinEditTestsCount->Value();
    TRunSettings settings;
    settings.Step = Step;
    settings.TestsCount = TestsCount;
    settings.Method = Choice_.Method;
    settings.Shape = Choice_.Shape;
    settings.Progress = Options_.Progress;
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
    if (ActionKeepRuns->isChecked()) {
        if (!RunTable.IsEmpty()) {
            KeptRuns_->Keep(RunName_, RunTable.Rows());
        }
    } else {
        KeptRuns_->Clear();
    }
    NameRun_ = ActionKeepRuns->isChecked();
    RunName_ = RunName(Choice_.Method,
                       CheckBoxWorstData->isChecked() ? kelvaro::TDataShape::Descending : Choice_.Shape);
    RunTable.Clear();
    ResetChart(1, Step, TestsCount);
    Series1->AddXY(0, 0);
}

void TFormKelvaro::StopRun() {
    if (Running_) {
        Worker_->Stop();
    }
}

void TFormKelvaro::ShowRunning(bool running) {
    Running_ = running;
    ButtoStartTest->setText(running ? tr("Остановить") : tr("Начать тест"));
    // The run read the spin boxes at its start; the check boxes stay live.
    SpinEditStep->setEnabled(!running);
    SpinEditTestsCount->setEnabled(!running);
    ActionSortMethod->setEnabled(!running);  // the run's chart is drawn for its own method
    // Without animation the new points show once the run is over.
    ChartMain->HoldLive(running && !CheckBoxEnableAnimation->isChecked());
    if (!running) {
        ProgressRun->hide();
    }
}

void TFormKelvaro::TestDone(const TTestRow& row) {
    MemoData->appendPlainText(tr("Количество операций: %1").arg(row.Passes));
    RunTable.Add(row);
    if (View_ == TChartView::Time) {
        ApplyChartView();  // the fit takes the new test in
    } else {
        Series1->AddXY(row.N, MeasuredValue(View_, row));
    }
    const bool animate = CheckBoxEnableAnimation->isChecked();
    ChartMain->HoldLive(!animate);
    if (animate) {
        ChartMain->Repaint();
    }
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

void TFormKelvaro::RunEnded(const QString& error, bool stopped) {
    (void)stopped;  // a stop is no error: the tests done simply stay
    ShowRunning(false);
    if (!error.isEmpty()) {
        ShowError(this, error);
    }
    emit RunFinished();
}

void TFormKelvaro::FillRandomData(kelvaro::TFileStream& stream, std::int32_t N) { kelvaro::FillRandomData(stream, N); }
void TFormKelvaro::FillWorstData(kelvaro::TFileStream& stream, std::int32_t N) { kelvaro::FillWorstData(stream, N); }
std::int32_t TFormKelvaro::SortKelvaro(kelvaro::TFileStream& stream, std::uint8_t Ways) {
    return kelvaro::SortKelvaro(stream, Ways);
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

}  // namespace

void TFormKelvaro::BitBtnSaveChartBmpClick() {
    auto* dialog = new TSavePictureDialog(this);
    dialog->setObjectName(QStringLiteral("SavePictureDialogChart"));
    const QString file = ChooseOnce(dialog, SavePictureDialogChart, ChartDialogFolder_);
    if (!file.isEmpty()) {
        SaveChartBmp(file);
    }
}

void TFormKelvaro::RefuseProgramFiles(const QString& FileName, const QString& failText) const {
    RefuseProgramFile(FileName, failText, [this](const std::string& path) { return Worker_->IsDataFile(path); });
}

void TFormKelvaro::SaveChartBmp(const QString& FileName) {
    RefuseProgramFiles(FileName, TChart::SaveFailText());
    ChartMain->SaveToBitmapFile(FileName);
}

void TFormKelvaro::CopyTable() { QApplication::clipboard()->setText(AllRuns().ToText()); }

TRunTable TFormKelvaro::AllRuns() const {
    TRunTable all;
    for (const TKeptRuns::TRun& run : KeptRuns_->Runs()) {
        for (const TTestRow& row : run.Rows) {
            all.Add(row);
        }
    }
    for (const TTestRow& row : RunTable.Rows()) {
        all.Add(row);
    }
    all.SetMethodColumns(!KeptRuns_->IsEmpty());
    return all;
}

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
    SaveMethodChoice(choice);
    ApplyMethodTitle();
    ApplyChartView();
    ChartMain->Repaint();
}

void TFormKelvaro::ApplyMethodTitle() {
    auto* title = qobject_cast<QCPTextElement*>(ChartMain->plotLayout()->element(0, 0));
    const QString line = MethodTitle(Choice_);
    const QString text = tr("Быстрая сортировка. Серия испытаний.");
    title->setText(line.isEmpty() ? text : text + QLatin1Char('\n') + line);
}

void TFormKelvaro::SaveTableCsv(const QString& FileName) {
    const QString failText = tr("Не удалось сохранить таблицу в файл");
    RefuseProgramFiles(FileName, failText);
    SaveWhole(FileName, AllRuns().ToCsv(), failText);
}

void TFormKelvaro::SaveTableCsvClick() {
    auto* dialog = new TSaveDialog(this, tr("CSV (*.csv)"), tr("Испытания.csv"));
    dialog->setObjectName(QStringLiteral("SaveTableDialog"));
    const QString file = ChooseOnce(dialog, SaveTableDialog, TableDialogFolder_);
    if (!file.isEmpty()) {
        SaveTableCsv(file);
    }
}

void TFormKelvaro::ChartMouseMove(QMouseEvent* event) {
    const QString text = HoverText(event->pos());
    if (text.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(event->globalPosition().toPoint(), text, ChartMain);
    }
}

QString TFormKelvaro::HoverText(const QPoint& pos) const {
    constexpr double nearEnough = 6;  // pixels
    const auto [measured, measuredDistance] = Series1->NearestPoint(pos);
    if (measured >= 0 && measuredDistance <= nearEnough) {
        // Point k of the series (after the origin) is test k of the run.
        const std::int64_t row = measured - 1;
        if (row >= 0 && row < std::int64_t(RunTable.Rows().size()) &&
            double(RunTable.Rows()[std::size_t(row)].N) == Series1->XValue(measured)) {
            return TRunTable::Tooltip(RunTable.Rows()[std::size_t(row)]);
        }
    }
    if (const TTestRow* kept = KeptRuns_->RowAt(pos, nearEnough)) {
        return TRunTable::Tooltip(*kept);
    }
    const auto [curve, curveDistance] = Series2->NearestPoint(pos);
    if (curve >= 0 && curveDistance <= nearEnough) {
        return MethodModelTooltip(View_, std::int64_t(Series2->XValue(curve)), Series2->YValue(curve), Choice_.Method);
    }
    return QString();
}

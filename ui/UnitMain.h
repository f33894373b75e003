// The program's one window: the chart, the run log and the controls of a test run.
#pragma once

#include "Chart.h"
#include "ChartViews.h"
#include "FileStream.h"
#include "MethodChoice.h"
#include "Panel.h"
#include "Report.h"
#include "RunChart.h"
#include "RunRecord.h"
#include "RunSettings.h"
#include "RunThread.h"
#include "SaveDialog.h"
#include "SpinEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

class QPrinter;
class TMethodDialog;
class TSavePictureDialog;
class TSortStepWindow;
class TPhasesDialog;

class TFormKelvaro : public QWidget {
    Q_OBJECT
public:
    // The longest side the window takes, its width or height, in pixels: that of a
    // 16K screen and more, so that no resize makes it larger.
    static constexpr int MaxWindowSide = 16384;

    // Builds the window, starts its worker and runs FormCreate.
    explicit TFormKelvaro(QWidget* parent = nullptr);
    // Stops any run and waits for the worker, which releases the data file.
    ~TFormKelvaro() override;

    // Creation handler: draws the theoretical curve for the current settings and
    // creates the data file (on the worker, waiting for it).
    void FormCreate();
    // The start button while idle: checks the settings, resets the chart and hands
    // the run to the worker. The window stays free while it goes; its tests arrive
    // one by one, and RunFinished is emitted once it has ended.
    void ButtoStartTestClick();
    // Whether a run goes (from its start until RunFinished).
    bool IsRunning() const { return Running_; }

    // What the chart shows of the run: the passes (the default), the system calls, the
    // bytes or the time of each test, each beside its model. The choice holds across
    // runs; a change redraws the points so far, and a run's next points follow it.
    // The menu's entry follows the choice.
    TChartView ChartView() const { return Chart_->View(); }
    void ShowChartView(TChartView view);
    // The chart of the runs, with the current run's table and the runs kept beside it.
    TRunChart& RunChart() const { return *Chart_; }
    // The sort method and the data of the runs that follow, from the dialog "Метод
    // сортировки" (the chart menu's "Метод сортировки…", Ctrl+M), kept across program
    // starts. A choice other than the default names itself in the chart title's second
    // line, and the chart's models are its own.
    const TMethodChoice& MethodChoice() const { return Choice_; }
    void SetMethodChoice(const TMethodChoice& choice);
    // The menu entry: the dialog, then its choice.
    void SortMethodClick();

    // The export button: save dialog, then the chart as a file of the format chosen
    // (BMP, the default filter, PNG, SVG or PDF).
    void BitBtnSaveChartBmpClick();

    // The run log's line of a test: "Количество операций: 7" (the command line prints
    // the same).
    static QString LogLine(const kelvaro::TTestRow& row);
    // The log's word on how a run's files passed the page cache (Direct or
    // DroppedPages), said once a run after its first test's line; empty for None.
    static QString DirectNote(kelvaro::TDirectMode mode);
    // Whether the run on the chart ended by the user's stop before its last test: its
    // report says so.
    bool RunOnChartStopped() const;

    // Writes the chart as it stands to FileName in BMP format.
    void SaveChartBmp(const QString& FileName);
    // The same in format (the export dialog's: its filter's, or the name's extension's).
    void SaveChart(const QString& FileName, TPictureFormat format);

    // The report of the run (Report.h) to FileName as a PDF, whole or not at all, with
    // the refusals of every save; and onto printer's pages, or, when the printer prints
    // to a PDF file, to its output file as a save, with the same refusals and whole or
    // not at all ("Не удалось напечатать отчёт \"<full path>\": <reason>").
    void SaveReport(const QString& FileName);
    void PrintReport(QPrinter& printer);

    // Every run's table on the chart (TRunChart::AllRuns) to the clipboard as
    // tab-separated text.
    void CopyTable();
    // The same as CSV to FileName, whole or not at all.
    void SaveTableCsv(const QString& FileName);
    // How the runs report their progress and learn the free space; read as a run starts.
    const TRunOptions& RunOptions() const { return Options_; }
    void SetRunOptions(const TRunOptions& options) { Options_ = options; }

signals:
    // A run has ended (whole, stopped or by error) and the window is idle again.
    void RunFinished();

protected:
    // Esc during a run stops it, as the button does.
    void keyPressEvent(QKeyEvent* event) override;
    // Closing during a run stops it: the program ends at once, asking nothing.
    void closeEvent(QCloseEvent* event) override;
    // The keyboard's way to the chart's menu (the Menu key, Shift+F10) and to the start
    // button (Enter), and the second click of a double click on it, which must not stop
    // the run the first click started.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Components, owned by the window through Qt's parent ownership; each has its
    // member's name as its object name.
    // The chart's menu with "Метод сортировки…" (Ctrl+M) and "Ход сортировки…" (Ctrl+T),
    // the worst-case box, and the step-through window, made when first asked for.
    QMenu* ChartMenu;
    QAction* ActionSortMethod;
    QAction* ActionSortSteps;
    // After them: "Сохранить отчёт…" and "Печать…" (Ctrl+P).
    QAction* ActionSaveReport;
    QAction* ActionPrint;
    QCheckBox* CheckBoxWorstData;
    TSortStepWindow* SortStepWindow = nullptr;
    // "Фазы последнего теста…", after the table's entries: enabled once a run on the chart
    // has a test ended; its dialog while it is open.
    QAction* ActionLastPhases;
    QPointer<TPhasesDialog> PhasesDialog;
    void ShowLastPhases();
    TPanel* Panel1;
    // The chart on Panel1: the run chart's widget (Chart_).
    TChart* ChartMain() const;
    QPushButton* BitBtnSaveChartBmp;
    TPanel* Panel3;
    QPlainTextEdit* MemoData;
    TPanel* Panel2;
    QLabel* Label1;
    TSpinEdit* SpinEditStep;
    QLabel* Label2;
    TSpinEdit* SpinEditTestsCount;
    QCheckBox* CheckBoxEnableAnimation;
    QPushButton* ButtoStartTest;
    // The export's save dialog while it is open; each save makes its own.
    QPointer<TSavePictureDialog> SavePictureDialogChart;

    // Beside the fixed layout: the run's progress bar (shown during a run only), the
    // chart's context menu and the table's save dialog.
    QProgressBar* ProgressRun;
    QAction* ActionCopyTable;
    QAction* ActionSaveTableCsv;
    QAction* ActionLogScale;
    QAction* ActionShowAll;
    QMenu* ChartViewMenu;  // "Показывать": one entry a view, in the order of AllChartViews
    QList<QAction*> ActionsChartView;
    QAction* ActionKeepRuns;   // "Оставлять прошлые серии"
    TMethodDialog* MethodDialog = nullptr;  // made when first asked for
    QPointer<TSaveDialog> SaveTableDialog;  // the table's save dialog while it is open
    QPointer<TSaveDialog> SaveReportDialog;  // the report's save dialog while it is open

    // The start button ("Остановить") or Esc during a run: asks the worker to stop.
    // The tests done keep their lines, points and rows.
    void StopRun();
    // The start button: starts a run while idle, stops the one that goes.
    void ButtoStartTestToggle();
    // The chart's context menu entry "Сохранить таблицу в CSV…": dialog, then the file.
    void SaveTableCsvClick();
    // "Сохранить отчёт…": dialog, then the file; "Печать…": the print dialog, then the pages.
    void SaveReportClick();
    void PrintClick();
    // The settings of a run the controls would start now: the spin boxes, the method
    // chosen, the worst-case box, the window's progress.
    TRunSettings ControlsSettings() const;
    // The mouse over the chart: HoverText as its tooltip, or none.
    void ChartMouseMove(QMouseEvent* event);
    // The export button on the chart.
    void BuildChartButton();
    void BuildControls();
    // Creates the data file; the stream is replaced only once the new one is open.
    void CreateDataFile();
    // What the window does with the worker's reports of a run.
    void TestDone(const kelvaro::TTestRow& row);
    void RunProgress(int test, int tests, quint64 callsSoFar, quint64 runCalls);
    void RunEnded(const QString& error);
    // The control strip during a run and while idle.
    void ShowRunning(bool running);
    // A data file that couldn't be created, or that was removed or replaced from
    // outside, is created again as at start-up.
    void EnsureDataFile();
    void BuildChartMenu();
    // The chart's menu at pos on the chart.
    void PopupChartMenu(const QPoint& pos);
    // Opens the step-through window, beside this one; one of it at a time.
    void ShowSortSteps();
    // Refuses a save target that is one of the program's own files: failText names
    // what was saved.
    void RefuseProgramFiles(const QString& FileName, const QString& failText) const;

    // The run's worker, in the window's object tree as "Worker" (the way the tools
    // find its signals); owned here, stopped and waited for first thing in the
    // destructor, which takes it out of the tree before the children go.
    std::unique_ptr<TRunThread> Worker_;
    TRunOptions Options_;
    bool Running_ = false;
    bool DirectNoted_ = false;  // the run's log has said how its files passed the page cache
    bool StopAsked_ = false;    // the user stopped the run last started
    QElapsedTimer Started_;  // since the start button last started a run
    QElapsedTimer RunClock_;  // since the run under way started, for the time left
    TRunChart* Chart_ = nullptr;  // a child of the window
    // The folder where each save dialog was left, for the next one to open there.
    QString ChartDialogFolder_;
    QString TableDialogFolder_;
    QString ReportDialogFolder_;
    TMethodChoice Choice_;
    bool SettingsUnsavedShown_ = false;  // the settings that could not be written were named once
};

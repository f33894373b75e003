// The program's one window: the chart, the run log and the controls of a test run.
#pragma once

#include "Chart.h"
#include "Controls.h"
#include "FileStream.h"
#include "FunctionSeries.h"
#include "RunTable.h"
#include "SortEngine.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TSavePictureDialog;

class TFormKelvaro : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate.
    explicit TFormKelvaro(QWidget* parent = nullptr);
    ~TFormKelvaro() override;

    // Creation handler: draws the theoretical curve for the current settings and
    // creates the data file.
    void FormCreate();
    // The test run of the start button.
    void ButtoStartTestClick();
    // The export button: save dialog, then the chart as a BMP file.
    void BitBtnSaveChartBmpClick();

    // Clears both series and gives the theoretical curve log2 d the domain d = 1,
    // 1 + Increment, ... up to Step * TestsCount, after the origin; the chart draws it
    // from the function, so that a curve of any size costs nothing to set. Increment
    // must be positive.
    void ResetChart(std::int32_t Increment, std::int32_t Step, std::int32_t TestsCount);

    // The sort engine, as the window calls it.
    void FillRandomData(kelvaro::TFileStream& stream, std::int32_t N);
    void FillWorstData(kelvaro::TFileStream& stream, std::int32_t N);
    std::int32_t SortKelvaro(kelvaro::TFileStream& stream, std::uint8_t Ways);

    // Writes the chart as it stands to FileName in BMP format.
    void SaveChartBmp(const QString& FileName);

    // The current run's table to the clipboard as tab-separated text.
    void CopyTable();
    // The current run's table as CSV to FileName, whole or not at all.
    void SaveTableCsv(const QString& FileName);
    // The chart's context menu entry "Сохранить таблицу в CSV…": dialog, then the file.
    void SaveTableCsvClick();
    // The tooltip for the mouse at pos on the chart: the test of a measured point, or
    // the whole number n of the theoretical curve nearest to it and log2 n there;
    // empty when near neither. Binary searches, never a scan.
    QString HoverText(const QPoint& pos) const;
    // The read and write calls a run of these settings makes: the sum over its tests
    // of N + P (4N + 2); the progress bar's whole.
    static std::uint64_t RunWork(std::int32_t Step, std::int32_t TestsCount);

    // Components, owned by the window through Qt's parent ownership.
    TPanel* Panel1;
    TChart* ChartMain;
    QPushButton* BitBtnSaveChartBmp;
    std::unique_ptr<TLineSeries> Series1;  // series aren't widgets: the window holds them
    TFunctionSeries* Series2;              // the theoretical curve, a plottable the chart owns
    TPanel* Panel3;
    QPlainTextEdit* MemoData;
    TPanel* Panel2;
    QLabel* Label1;
    TSpinEdit* SpinEditStep;
    QLabel* Label2;
    TSpinEdit* SpinEditTestsCount;
    QCheckBox* CheckBoxEnableAnimation;
    QCheckBox* CheckBoxWorstData;
    QPushButton* ButtoStartTest;
    TSavePictureDialog* SavePictureDialogChart;

    // Beside the fixed layout: the current run's figures, its progress bar (shown
    // during a run only), the chart's context menu and the table's save dialog.
    TRunTable RunTable;
    QProgressBar* ProgressRun;
    QMenu* ChartMenu;
    QAction* ActionCopyTable;
    QAction* ActionSaveTableCsv;
    QAction* ActionLogScale;
    QAction* ActionShowAll;
    QFileDialog* SaveTableDialog;
    // Shortest time between two repaints of the progress bar; false ShowProgress
    // leaves it hidden (the benchmark's run without it).
    std::chrono::steady_clock::duration ProgressInterval = std::chrono::milliseconds(100);
    bool ShowProgress = true;

    // The open data file; empty when it couldn't be created.
    std::unique_ptr<kelvaro::TFileStream> FileStreamData;

    // Free bytes on the file system of a path; the real one asks statvfs, tests give
    // their own figures.
    std::function<std::int64_t(const std::string& path)> FreeSpaceProbe = kelvaro::FreeSpaceBytes;

private:
    void BuildChart();
    void BuildControls();
    // Creates the data file; the stream is replaced only once the new one is open.
    void CreateDataFile();
    // A data file that couldn't be created, or that was removed or replaced from
    // outside, is created again as at start-up.
    void EnsureDataFile();
    // Refuses, before anything changes, a run whose largest test can't fit on the
    // disk.
    void CheckRunFits(std::int32_t Step, std::int32_t TestsCount);
    void BuildChartMenu();
    // Refuses a save target that is the data file: failText names what was saved.
    void RefuseDataFile(const QString& FileName, const QString& failText) const;
    // Moves the progress bar to done of its whole, at most once per ProgressInterval.
    void ShowRunProgress(std::int32_t test, std::int32_t tests, std::uint64_t done, bool now = false);

    // One test of a run: fills the data file with N values, sorts it and returns its
    // figures; progress, when set, gets the test's calls made so far.
    using TTestProgress = std::function<void(std::uint64_t done)>;
    TTestRow RunTest(std::int32_t N, const TTestProgress& progress);

    kelvaro::TIoMonitor* Monitor_ = nullptr;  // the current test's, while a run goes
    std::uint64_t RunWork_ = 1;
    std::chrono::steady_clock::time_point LastProgress_;
};

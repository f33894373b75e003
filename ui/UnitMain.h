// The program's one window: the chart, the run log and the controls of a test run.
#pragma once

#include "Chart.h"
#include "Controls.h"
#include "FileStream.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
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

    // Clears both series and draws the theoretical curve log2 d for d = 1, 1 + Increment,
    // ... up to Step * TestsCount, after the origin. Increment must be positive.
    void ResetChart(std::int32_t Increment, std::int32_t Step, std::int32_t TestsCount);

    // The sort engine, as the window calls it.
    void FillRandomData(kelvaro::TFileStream& stream, std::int32_t N);
    void FillWorstData(kelvaro::TFileStream& stream, std::int32_t N);
    std::int32_t SortKelvaro(kelvaro::TFileStream& stream, std::uint8_t Ways);

    // Writes the chart as it stands to FileName in BMP format.
    void SaveChartBmp(const QString& FileName);

    // Components, owned by the window through Qt's parent ownership.
    TPanel* Panel1;
    TChart* ChartMain;
    QPushButton* BitBtnSaveChartBmp;
    std::unique_ptr<TLineSeries> Series1;  // series aren't widgets: the window holds them
    std::unique_ptr<TLineSeries> Series2;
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

    // The open data file; empty when it couldn't be created.
    std::unique_ptr<kelvaro::TFileStream> FileStreamData;

    // Free bytes on the file system of a path; the real one asks statvfs, tests give
    // their own figures.
    std::function<std::int64_t(const std::string& path)> FreeSpaceProbe;

private:
    void BuildChart();
    void BuildControls();
    // Creates the data file; the stream is replaced only once the new one is open.
    void CreateDataFile();
    // A data file that couldn't be created, or that was removed or replaced from
    // outside, is created again as at start-up.
    void EnsureDataFile();
    // Refuses, before anything changes, a run whose largest test can't fit on the
    // disk or whose curve can't be held in memory.
    void CheckRunFits(std::int32_t Step, std::int32_t TestsCount);
};

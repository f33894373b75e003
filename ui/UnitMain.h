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
#include <memory>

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

private:
    void BuildChart();
    void BuildControls();
    void CreateDataFile();
};

#include "UnitMain.h"

#include "SavePictureDialog.h"
#include "RunTime.h"
#include "SortEngine.h"

#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>
#include <climits>
#include <filesystem>
#include <iterator>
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

// A byte count for the user: "512 байт", "78,1 КБ", "7,5 ГБ".
QString FormatBytes(std::int64_t bytes) {
    static const char* const units[] = {"КБ", "МБ", "ГБ", "ТБ"};
    if (bytes < 1024) {
        return QStringLiteral("%1 байт").arg(bytes);
    }
    double value = double(bytes) / 1024;
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    return QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char(' ') +
           QString::fromUtf8(units[unit]);
}

// Size of the file at path in bytes, 0 when there is none.
std::int64_t FileBytes(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : std::int64_t(size);
}

}  // namespace

TFormKelvaro::TFormKelvaro(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormKelvaro"));
    setWindowTitle(QStringLiteral("Быстрая сортировка"));
    setFont(WindowFont());  // before the children, which take it over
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
    FillLayout(Panel3)->addWidget(MemoData);

    Panel2 = new TPanel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(69);
    BuildControls();

    strips->addWidget(Panel1, 1);
    strips->addWidget(Panel3, 0);
    strips->addWidget(Panel2, 0);

    SavePictureDialogChart = new TSavePictureDialog(this);
    SavePictureDialogChart->setObjectName(QStringLiteral("SavePictureDialogChart"));

    connect(ButtoStartTest, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ButtoStartTestClick(); }); });
    connect(BitBtnSaveChartBmp, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { BitBtnSaveChartBmpClick(); }); });

    FreeSpaceProbe = kelvaro::FreeSpaceBytes;
    RunGuarded(this, [this] { FormCreate(); });
}

TFormKelvaro::~TFormKelvaro() = default;

void TFormKelvaro::BuildChart() {
    TChart* chart = ChartMain;
    chart->setBackground(Qt::white);
    chart->axisRect()->setBackground(Qt::NoBrush);

    chart->plotLayout()->insertRow(0);
    auto* title = new QCPTextElement(chart, QStringLiteral("Быстрая сортировка. Серия испытаний."), font());
    title->setTextColor(QColor(0, 0, 128));
    chart->plotLayout()->addElement(0, 0, title);

    chart->xAxis->setLabel(QStringLiteral("Количество данных"));
    chart->yAxis->setLabel(QStringLiteral("Число операций"));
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

    Series1 = std::make_unique<TLineSeries>(chart, QStringLiteral("Результаты опытов"), QColor(Qt::red));
    Series1->Graph()->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssStar, 7));
    Series2 = std::make_unique<TLineSeries>(chart, QStringLiteral("Теоретическое значение"), QColor(0x80, 0x00, 0x80));
    QPen wide = Series2->Graph()->pen();
    wide.setWidth(2);
    Series2->Graph()->setPen(wide);
    Series2->Graph()->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    chart->SetLiveSeries(Series1.get());  // the series that grows during a run
    chart->legend->setMaximumSize(chart->legend->minimumOuterSizeHint());

    // The export button lies on the chart and keeps its place from the chart's top left.
    BitBtnSaveChartBmp = Place(new QPushButton(chart), 792, 435, 32, 30);
    BitBtnSaveChartBmp->setObjectName(QStringLiteral("BitBtnSaveChartBmp"));
    BitBtnSaveChartBmp->setIcon(SaveChartGlyph());
    BitBtnSaveChartBmp->setIconSize(QSize(24, 24));
    BitBtnSaveChartBmp->setToolTip(QStringLiteral("Сохранить график в файл BMP"));
}

void TFormKelvaro::BuildControls() {
    Label1 = Place(new QLabel(QStringLiteral("Шаг тестов"), Panel2), 8, 8, 59, 13);
    Label1->setObjectName(QStringLiteral("Label1"));
    SpinEditStep = Place(new TSpinEdit(Panel2), 8, 24, 121, 22);
    SpinEditStep->setObjectName(QStringLiteral("SpinEditStep"));
    SpinEditStep->SetValue(100);
    Label2 = Place(new QLabel(QStringLiteral("Количество тестов"), Panel2), 144, 8, 98, 13);
    Label2->setObjectName(QStringLiteral("Label2"));
    SpinEditTestsCount = Place(new TSpinEdit(Panel2), 144, 24, 121, 22);
    SpinEditTestsCount->setObjectName(QStringLiteral("SpinEditTestsCount"));
    SpinEditTestsCount->SetValue(10);
    CheckBoxEnableAnimation = Place(new QCheckBox(QStringLiteral("Включить анимацию"), Panel2), 408, 32, 137, 17);
    CheckBoxEnableAnimation->setObjectName(QStringLiteral("CheckBoxEnableAnimation"));
    CheckBoxEnableAnimation->setChecked(true);
    CheckBoxWorstData = Place(new QCheckBox(QStringLiteral("Худший вариант"), Panel2), 560, 32, 105, 17);
    CheckBoxWorstData->setObjectName(QStringLiteral("CheckBoxWorstData"));
    ButtoStartTest = Place(new QPushButton(QStringLiteral("Начать тест"), Panel2), 680, 24, 97, 25);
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
    FileStreamData = std::make_unique<kelvaro::TFileStream>(kelvaro::DataFileName);
}

void TFormKelvaro::EnsureDataFile() {
    if (!FileStreamData || !FileStreamData->StillAtPath()) {
        CreateDataFile();
    }
}

void TFormKelvaro::CheckRunFits(std::int32_t Step, std::int32_t TestsCount) {
    // The largest test fills the data file and deals it out to the two temp files:
    // 4 bytes a value in each, 8 in all, beyond what those files hold now.
    const std::int64_t largest = Step > 0 && TestsCount > 0 ? std::int64_t(Step) * TestsCount : 0;
    if (largest > 0 && FreeSpaceProbe) {
        const std::int64_t held = FileBytes(kelvaro::DataFileName) + FileBytes(kelvaro::TempFileName(1)) +
                                  FileBytes(kelvaro::TempFileName(2));
        const std::int64_t needed = 8 * largest - held;
        const std::int64_t free = FreeSpaceProbe(".");
        if (needed > 0 && free >= 0 && needed > free) {
            throw std::runtime_error(QStringLiteral("Недостаточно места на диске: нужно %1, свободно %2")
                                         .arg(FormatBytes(needed), FormatBytes(free))
                                         .toStdString());
        }
    }
    const std::int64_t last = std::int64_t(Step) * TestsCount;
    TLineSeries::CheckCanHold(1 + (last >= 1 ? last : 0));
}

void TFormKelvaro::ResetChart(std::int32_t Increment, std::int32_t Step, std::int32_t TestsCount) {
    if (Increment < 1) {
        throw std::invalid_argument("Шаг построения графика должен быть положительным");
    }
    // 64-bit, so that neither the product nor d + Increment can overflow.
    const std::int64_t last = std::int64_t(Step) * TestsCount;
    const std::int64_t count = 1 + (last >= 1 ? (last - 1) / Increment + 1 : 0);
    // The curve is built before the chart is touched: one that can't be held leaves
    // the chart as it was.
    QVector<QCPGraphData> curve = TLineSeries::ReservePoints(count);
    curve.append(QCPGraphData(0, 0));
    double lastKey = 0;
    for (std::int64_t d = 1; d <= last; d += Increment) {
        lastKey = double(d);
        curve.append(QCPGraphData(lastKey, double(kelvaro::Log2(static_cast<long double>(d)))));
    }
    const double lastValue = curve.constLast().value;  // log2 grows with d
    Series1->Clear();
    Series2->Clear();
    ChartMain->Repaint();
    Series2->Assign(std::move(curve), QCPRange(0, lastKey), QCPRange(0, lastValue));
}

void TFormKelvaro::ButtoStartTestClick() {
    const std::int32_t Step = SpinEditStep->Value();
    const std::int32_t TestsCount = SpinEditTestsCount->Value();
    const std::int64_t total = std::int64_t(Step) * TestsCount;
    if (total > INT_MAX || total < INT_MIN) {
        throw std::runtime_error(QStringLiteral("Шаг тестов (%1), умноженный на количество тестов (%2), "
                                                "не помещается в 32-битное целое число: уменьшите шаг "
                                                "или количество тестов")
                                     .arg(Step)
                                     .arg(TestsCount)
                                     .toStdString());
    }
    CheckRunFits(Step, TestsCount);
    EnsureDataFile();
    ResetChart(1, Step, TestsCount);
    Series1->AddXY(0, 0);
    for (std::int32_t i = 1; i <= TestsCount; ++i) {
        const std::int32_t N = Step * i;  // fits: |Step * i| <= |Step * TestsCount|
        if (CheckBoxWorstData->isChecked()) {
            FillWorstData(*FileStreamData, N);
        } else {
            FillRandomData(*FileStreamData, N);
        }
        const std::int32_t P = SortKelvaro(*FileStreamData, 2);
        MemoData->appendPlainText(QStringLiteral("Количество операций: ") + QString::number(P));
        Series1->AddXY(N, P);
        if (CheckBoxEnableAnimation->isChecked()) {
            ChartMain->Repaint();
        }
    }
}

void TFormKelvaro::FillRandomData(kelvaro::TFileStream& stream, std::int32_t N) { kelvaro::FillRandomData(stream, N); }
void TFormKelvaro::FillWorstData(kelvaro::TFileStream& stream, std::int32_t N) { kelvaro::FillWorstData(stream, N); }
std::int32_t TFormKelvaro::SortKelvaro(kelvaro::TFileStream& stream, std::uint8_t Ways) {
    return kelvaro::SortKelvaro(stream, Ways);
}

void TFormKelvaro::BitBtnSaveChartBmpClick() {
    if (SavePictureDialogChart->exec() != QDialog::Accepted) {
        return;
    }
    const QStringList files = SavePictureDialogChart->selectedFiles();
    if (!files.isEmpty()) {
        SaveChartBmp(files.first());
    }
}

void TFormKelvaro::SaveChartBmp(const QString& FileName) {
    // Replacing the data file would put a picture where the program keeps its data
    // and drop its lock: a file the program holds open is never a target.
    if (FileStreamData && FileStreamData->IsFile(QFile::encodeName(FileName).toStdString())) {
        throw std::runtime_error(QStringLiteral("Не удалось сохранить график в файл \"%1\": файл используется программой")
                                     .arg(QFileInfo(FileName).absoluteFilePath())
                                     .toStdString());
    }
    ChartMain->SaveToBitmapFile(FileName);
}

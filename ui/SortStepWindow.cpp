#include "SortStepWindow.h"

#include "ErrorBoundary.h"
#include "NumberText.h"
#include "RunTime.h"
#include "SaveDialog.h"
#include "SaveWhole.h"
#include "SortEngine.h"
#include "WindowFont.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <stdexcept>

using kelvaro::TFileCall;
using kelvaro::TSortCall;
using kelvaro::TSortPhase;
using kelvaro::TSortState;
using kelvaro::TValueAt;

namespace {

// The name of file number file of a sort: the data file, then the temp files.
QString FileLabel(int file) {
    return QString::fromStdString(file == 0 ? std::string(kelvaro::DataFileName) : kelvaro::TempFileName(file));
}

const QColor MovedColour(200, 0, 0);
const QColor InHandColour(0, 120, 0);
const QColor InHandFill(150, 200, 150);  // the values memory holds
const QColor NextRunFill(170, 190, 235);  // those of them that go into the next run
const QColor MarkColour(40, 40, 40);
const QColor GuideColour(190, 190, 190);
constexpr int Margin = 8;
constexpr int MarkHeight = 8;  // the position's triangle under the bars

}  // namespace

TSortStepView::TSortStepView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SortStepView"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor TSortStepView::RunColour(int which) {
    static const QColor colours[] = {QColor(91, 155, 213), QColor(240, 150, 60), QColor(214, 214, 214)};
    return colours[std::clamp(which, 0, 2)];
}

void TSortStepView::SetState(TSortState state, std::int64_t values, std::int32_t low, std::int32_t high,
                             const kelvaro::TSortMethod& method) {
    State_ = std::move(state);
    Method_ = method;
    Values_ = values;
    Low_ = std::min<std::int32_t>(0, low);  // bars stand on 0
    High_ = std::max(high, Low_ + 1);
    update();
}

QString TSortStepView::RowLabel(int row) const { return row < Files() ? FileLabel(row) : tr("Память"); }

QString TSortStepView::FileCaption(int file) const {
    const auto size = qsizetype(State_.Contents[std::size_t(file)].size());
    if (State_.Outputs.empty()) {
        return tr("размер %1").arg(size);  // the two-phase scheme's rows
    }
    const bool output = std::find(State_.Outputs.begin(), State_.Outputs.end(), file) != State_.Outputs.end();
    const std::uint64_t dummies = std::size_t(file) < State_.Dummies.size() ? State_.Dummies[std::size_t(file)] : 0;
    QString caption = output ? tr("запись, размер %1").arg(size) : tr("размер %1").arg(size);
    if (dummies > 0) {
        caption += tr(", фиктивных %1").arg(dummies);
    }
    return caption;
}

bool TSortStepView::WritesDataFile() const {
    if (!State_.Outputs.empty()) {  // a scheme's phase writes its outputs, after emptying them
        return std::find(State_.Outputs.begin(), State_.Outputs.end(), 0) != State_.Outputs.end();
    }
    return State_.Phase == TSortPhase::Merge ||
           (HasMemoryRow() && (State_.Phase == TSortPhase::Formation || State_.Phase == TSortPhase::Start));
}

int TSortStepView::NameWidth() const {
    int widest = 0;
    for (int row = 0; row < Rows(); ++row) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(RowLabel(row)));
        if (!State_.Outputs.empty() && row < Files()) {  // a scheme's captions say more
            widest = std::max(widest, fontMetrics().horizontalAdvance(FileCaption(row)));
        }
    }
    return widest + 14;
}

double TSortStepView::SlotWidth() const {
    // One slot beyond the last value, for a position at the end of the file.
    return double(width() - Margin - BarsLeft()) / double(std::max<std::int64_t>(1, Values_ + 1));
}

int TSortStepView::BarWidth() const {
    const double slot = SlotWidth();
    return std::max(1, int(slot > 6 ? slot * 0.8 : slot - 1));
}

TSortStepView::TRowGeometry TSortStepView::Row(int file) const {
    const int legend = fontMetrics().height() + 12;
    const int rows = std::max(1, Rows());
    const double height = double(this->height() - 2 * Margin - legend) / rows;
    TRowGeometry row;
    row.Top = Margin + int(std::lround(file * height));
    row.Bottom = Margin + int(std::lround((file + 1) * height));
    // Room for a number over the tallest bar; with more rows than the two-way sort's
    // three, only where the row is tall enough for it.
    row.Numbers = Rows() <= 3 || height >= 3 * fontMetrics().height() + MarkHeight + 10;
    row.BarTop = row.Top + (row.Numbers ? fontMetrics().height() + 4 : 3);
    row.Baseline = std::max(row.BarTop + 2, row.Bottom - MarkHeight - 6);
    return row;
}

QRect TSortStepView::BarRect(int file, std::int64_t index) const {
    if (file < 0 || file >= Rows() || index < 0) {
        return QRect();
    }
    const bool memory = file == Files();
    if (index >= std::int64_t(memory ? State_.InHand.size() : State_.Contents[std::size_t(file)].size())) {
        return QRect();
    }
    const TRowGeometry row = Row(file);
    const std::int32_t value =
        memory ? State_.InHand[std::size_t(index)].Value : State_.Contents[std::size_t(file)][std::size_t(index)];
    const double share = double(std::int64_t(value) - Low_) / double(std::int64_t(High_) - Low_);
    const int height = std::max(2, int(std::lround(std::clamp(share, 0.0, 1.0) * (row.Baseline - row.BarTop))));
    const double slot = SlotWidth();
    const int left = BarsLeft() + int(std::lround(index * slot + (slot - BarWidth()) / 2));
    return QRect(left, row.Baseline - height, BarWidth(), height);
}

void TSortStepView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int file = 0; file < Files(); ++file) {
        PaintRow(painter, file);
    }
    if (HasMemoryRow()) {
        PaintMemoryRow(painter);
    }
    PaintLegend(painter);
}

void TSortStepView::PaintRow(QPainter& painter, int file) const {
    const TRowGeometry row = Row(file);
    const std::vector<std::int32_t>& values = State_.Contents[std::size_t(file)];
    PaintRowFrame(painter, file, FileCaption(file));

    const std::int64_t position = State_.Positions[std::size_t(file)];
    // The data file's values a merge, or a formation in memory, hasn't written over yet
    // are what came before: left grey.
    const bool staleTail = file == 0 && WritesDataFile();
    const bool numbers = row.Numbers && NumbersFit();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const QRect bar = BarRect(file, std::int64_t(i));
        const bool stale = staleTail && std::int64_t(i) >= State_.DataWritten;
        painter.fillRect(bar, RunColour(stale ? 2 : int(State_.RunOf(file, std::int64_t(i)) % 2)));
        if (numbers) {
            PaintNumber(painter, bar, values[i], stale ? QColor(120, 120, 120) : QColor(Qt::black));
        }
    }
    // The values in hand: read, not written back yet.
    QPen dashed(InHandColour, 2, Qt::DashLine);
    for (const TValueAt& hand : State_.InHand) {
        if (hand.File == file) {
            painter.setPen(dashed);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(BarRect(file, hand.Index).adjusted(-3, -3, 2, 2));
        }
    }
    // The values just moved, where they came from and where they went.
    for (const std::vector<TValueAt>* side : {&State_.MovedFrom, &State_.MovedTo}) {
        for (const TValueAt& moved : *side) {
            if (moved.File == file) {
                painter.setPen(QPen(MovedColour, 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(BarRect(file, moved.Index).adjusted(-1, -1, 0, 0));
            }
        }
    }
    // The position: where the next read or write goes.
    const double slot = SlotWidth();
    const double middle = BarsLeft() + (double(position) + 0.5) * slot;
    const double half = std::min(6.0, std::max(3.0, slot / 2));
    QPainterPath mark;
    mark.moveTo(middle, row.Baseline + 2);
    mark.lineTo(middle - half, row.Baseline + 2 + MarkHeight);
    mark.lineTo(middle + half, row.Baseline + 2 + MarkHeight);
    mark.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(mark, MarkColour);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void TSortStepView::PaintRowFrame(QPainter& painter, int row, const QString& caption) const {
    const TRowGeometry geometry = Row(row);
    const QFontMetrics metrics = fontMetrics();
    if (row > 0) {
        painter.setPen(QColor(230, 230, 230));
        painter.drawLine(Margin, geometry.Top, width() - Margin, geometry.Top);
    }
    // The row's name, and under it what it holds where there is room.
    const bool twoLines = Rows() <= 3 || geometry.Baseline - geometry.Top >= 2 * metrics.height();
    painter.setPen(Qt::black);
    const int nameTop = (geometry.BarTop + geometry.Baseline) / 2 - (twoLines ? metrics.height() : metrics.height() / 2);
    painter.drawText(QRect(Margin, nameTop, NameWidth(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     RowLabel(row));
    if (twoLines) {
        painter.setPen(QColor(110, 110, 110));
        painter.drawText(QRect(Margin, nameTop + metrics.height(), NameWidth(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, caption);
    }
    painter.setPen(GuideColour);
    painter.drawLine(BarsLeft(), geometry.Baseline, width() - Margin, geometry.Baseline);
}

bool TSortStepView::NumbersFit() const {
    // The numbers go in or over the bars when the widest of them fits a slot: all or none.
    const QFontMetrics metrics = fontMetrics();
    const int widest = std::max(metrics.horizontalAdvance(QString::number(Low_)),
                                metrics.horizontalAdvance(QString::number(High_)));
    return widest + 2 <= int(SlotWidth());
}

void TSortStepView::PaintNumber(QPainter& painter, const QRect& bar, std::int32_t value, const QColor& colour) const {
    // Inside the bar where it is tall enough, else over it.
    const QFontMetrics metrics = fontMetrics();
    const QString number = QString::number(value);
    const int textWidth = metrics.horizontalAdvance(number);
    const bool inside = bar.height() >= metrics.height() + 2;
    const int top = inside ? bar.top() + 1 : bar.top() - metrics.height() - 1;
    const QRect text(bar.center().x() - textWidth / 2 - 1, top, textWidth + 2, metrics.height());
    painter.setPen(colour);
    painter.drawText(text, Qt::AlignCenter, number);
}

void TSortStepView::PaintMemoryRow(QPainter& painter) const {
    const int row = Files();
    const TRowGeometry geometry = Row(row);
    // Replacement selection's values of the next run counted apart: "в руке 3 + 1".
    const auto next = std::count(State_.NextRun.begin(), State_.NextRun.end(), true);
    PaintRowFrame(painter, row,
                  next == 0 ? tr("в руке %1").arg(State_.InHand.size())
                            : tr("в руке %1 + %2").arg(qsizetype(State_.InHand.size()) - next).arg(next));
    const bool numbers = geometry.Numbers && NumbersFit();
    for (std::size_t i = 0; i < State_.InHand.size(); ++i) {
        const QRect bar = BarRect(row, std::int64_t(i));
        const bool nextRun = i < State_.NextRun.size() && State_.NextRun[i];
        painter.fillRect(bar, nextRun ? NextRunFill : InHandFill);
        if (numbers) {
            PaintNumber(painter, bar, State_.InHand[i].Value, Qt::black);
        }
    }
}

void TSortStepView::PaintLegend(QPainter& painter) const {
    const QFontMetrics metrics = fontMetrics();
    const int side = metrics.height() - 2;
    const int top = height() - Margin - metrics.height();
    int x = Margin;
    auto text = [&](const QString& caption) {
        painter.setPen(Qt::black);
        const int w = metrics.horizontalAdvance(caption);
        painter.drawText(QRect(x, top, w + 2, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, caption);
        x += w + 18;
    };
    const QRect swatch(0, top + 1, side, side);
    painter.fillRect(swatch.translated(x, 0), RunColour(0));
    painter.fillRect(swatch.translated(x + side + 2, 0), RunColour(1));
    x += 2 * side + 8;
    text(tr("серии"));
    painter.fillRect(swatch.translated(x, 0), RunColour(2));
    x += side + 6;
    text(HasMemoryRow() ? tr("ещё не записано") : tr("ещё не записано слиянием"));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(MovedColour, 2));
    painter.drawRect(swatch.translated(x, 0).adjusted(1, 1, -1, -1));
    x += side + 6;
    text(tr("перемещено"));
    painter.setPen(QPen(InHandColour, 2, Qt::DashLine));
    painter.drawRect(swatch.translated(x, 0).adjusted(1, 1, -1, -1));
    x += side + 6;
    text(tr("в руке (прочитано, не записано)"));
    if (Method_.Runs == kelvaro::TInitialRuns::Replacement) {
        painter.fillRect(swatch.translated(x, 0), NextRunFill);
        x += side + 6;
        text(tr("в руке, следующая серия"));
    }
    QPainterPath mark;
    mark.moveTo(x + side / 2.0, top + 2);
    mark.lineTo(x, top + side);
    mark.lineTo(x + side, top + side);
    mark.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(mark, MarkColour);
    painter.setRenderHint(QPainter::Antialiasing, false);
    x += side + 6;
    text(tr("позиция"));
}

TSortStepWindow::TSortStepWindow(QWidget* parent, TSortStepHooks hooks) : QWidget(parent), Hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("SortStepWindow"));
    setWindowFlag(Qt::Window);
    setWindowTitle(tr("Ход сортировки"));
    setFont(WindowFont());
    resize(900, 600);

    Frame_ = new QWidget(this);
    Frame_->setObjectName(QStringLiteral("Frame"));
    Frame_->setAutoFillBackground(true);
    QPalette white = Frame_->palette();
    white.setColor(QPalette::Window, Qt::white);
    Frame_->setPalette(white);
    LabelStatus_ = new QLabel(Frame_);
    LabelStatus_->setObjectName(QStringLiteral("LabelStatus"));
    QFont bold = font();
    bold.setPixelSize(13);
    bold.setBold(true);
    LabelStatus_->setFont(bold);
    LabelOperation_ = new QLabel(Frame_);
    LabelOperation_->setObjectName(QStringLiteral("LabelOperation"));
    QFont larger = font();
    larger.setPixelSize(12);
    LabelOperation_->setFont(larger);
    // A long text is cut at the window's edge rather than widening the window.
    LabelStatus_->setSizePolicy(QSizePolicy::Ignored, LabelStatus_->sizePolicy().verticalPolicy());
    LabelOperation_->setSizePolicy(QSizePolicy::Ignored, LabelOperation_->sizePolicy().verticalPolicy());
    View_ = new TSortStepView(Frame_);
    auto* frameLayout = new QVBoxLayout(Frame_);
    frameLayout->setContentsMargins(Margin, Margin, 0, 0);
    frameLayout->setSpacing(4);
    frameLayout->addWidget(LabelStatus_);
    frameLayout->addWidget(LabelOperation_);
    frameLayout->addWidget(View_, 1);

    BuildControls();
    connect(&Timer_, &QTimer::timeout, this, Guarded(this, &TSortStepWindow::PlayTick));
    setFocusProxy(View_);
    View_->setFocus();
    ApplySpeed();
    ShowStep();
}

void TSortStepWindow::BuildControls() {
    auto* dataRow = new QHBoxLayout;
    auto* valuesLabel = new QLabel(tr("Значений"), this);
    SpinValues_ = new QSpinBox(this);
    SpinValues_->setObjectName(QStringLiteral("SpinValues"));
    SpinValues_->setRange(2, 64);
    SpinValues_->setValue(16);
    valuesLabel->setBuddy(SpinValues_);
    ButtonNewData_ = new QPushButton(tr("Новые данные"), this);
    ButtonNewData_->setObjectName(QStringLiteral("ButtonNewData"));
    ButtonSavePicture_ = new QPushButton(tr("Сохранить картинку…"), this);
    ButtonSavePicture_->setObjectName(QStringLiteral("ButtonSavePicture"));
    dataRow->addWidget(valuesLabel);
    dataRow->addWidget(SpinValues_);
    dataRow->addWidget(ButtonNewData_);
    dataRow->addStretch(1);
    dataRow->addWidget(ButtonSavePicture_);

    auto* playRow = new QHBoxLayout;
    auto button = [&](QStyle::StandardPixmap icon, const QString& name, const QString& tip) {
        auto* b = new QPushButton(style()->standardIcon(icon), QString(), this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);  // the keys stay the window's
        playRow->addWidget(b);
        return b;
    };
    ButtonStart_ = button(QStyle::SP_MediaSkipBackward, QStringLiteral("ButtonStart"), tr("В начало (Home)"));
    ButtonPreviousPass_ = button(QStyle::SP_MediaSeekBackward, QStringLiteral("ButtonPreviousPass"),
                                tr("К началу прохода (PageUp)"));
    ButtonBack_ = button(QStyle::SP_ArrowLeft, QStringLiteral("ButtonBack"), tr("Вызов назад (←)"));
    ButtonPlay_ = button(QStyle::SP_MediaPlay, QStringLiteral("ButtonPlay"), tr("Пуск и пауза (пробел)"));
    ButtonForward_ = button(QStyle::SP_ArrowRight, QStringLiteral("ButtonForward"), tr("Вызов вперёд (→)"));
    ButtonNextPass_ = button(QStyle::SP_MediaSeekForward, QStringLiteral("ButtonNextPass"),
                            tr("К следующему проходу (PageDown)"));
    ButtonEnd_ = button(QStyle::SP_MediaSkipForward, QStringLiteral("ButtonEnd"), tr("В конец (End)"));
    playRow->addSpacing(16);
    playRow->addWidget(new QLabel(tr("Скорость"), this));
    SliderSpeed_ = new QSlider(Qt::Horizontal, this);
    SliderSpeed_->setObjectName(QStringLiteral("SliderSpeed"));
    SliderSpeed_->setRange(0, 100);
    SliderSpeed_->setValue(40);
    SliderSpeed_->setFocusPolicy(Qt::NoFocus);
    SliderSpeed_->setMinimumWidth(160);
    playRow->addWidget(SliderSpeed_, 1);
    LabelSpeed_ = new QLabel(this);
    LabelSpeed_->setObjectName(QStringLiteral("LabelSpeed"));
    LabelSpeed_->setMinimumWidth(fontMetrics().horizontalAdvance(tr("%n вызовов/с", nullptr, 8888)));
    playRow->addWidget(LabelSpeed_);
    ButtonNewData_->setFocusPolicy(Qt::NoFocus);
    ButtonSavePicture_->setFocusPolicy(Qt::NoFocus);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, Margin);
    column->setSpacing(6);
    column->addWidget(Frame_, 1);
    auto* controls = new QVBoxLayout;
    controls->setContentsMargins(Margin, 0, Margin, 0);
    controls->addLayout(playRow);
    controls->addLayout(dataRow);
    column->addLayout(controls);

    connect(ButtonNewData_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::MakeData));
    connect(ButtonSavePicture_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::SavePictureClick));
    connect(ButtonStart_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::ToStart));
    connect(ButtonPreviousPass_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::PreviousPass));
    connect(ButtonBack_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::StepBack));
    connect(ButtonPlay_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::TogglePlay));
    connect(ButtonForward_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::StepForward));
    connect(ButtonNextPass_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::NextPass));
    connect(ButtonEnd_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::ToEnd));
    connect(SliderSpeed_, &QSlider::valueChanged, this, Guarded(this, &TSortStepWindow::ApplySpeed));
    // After a number is typed into the box, the keys go back to the replay.
    connect(SpinValues_, &QSpinBox::editingFinished, View_, [this] { View_->setFocus(); });
}

void TSortStepWindow::Open() {
    const bool worst = Hooks_.WorstData && Hooks_.WorstData();
    const TMethodChoice choice = Hooks_.Choice ? Hooks_.Choice() : TMethodChoice();
    if (!HasRecord() || !(choice == MadeChoice_) || worst != MadeWorst_) {
        MakeData();
    }
    show();
    raise();
    activateWindow();
}

QString TSortStepWindow::Folder() const { return Folder_ ? Folder_->path() : QString(); }

void TSortStepWindow::MakeData() {
    Pause();
    if (!Folder_ || !Folder_->isValid()) {
        auto folder = std::make_unique<QTemporaryDir>();
        if (!folder->isValid()) {
            throw std::runtime_error(
                tr("Не удалось создать временную папку: %1").arg(folder->errorString()).toStdString());
        }
        Folder_ = std::move(folder);
    }
    const std::string folder = QFile::encodeName(Folder_->path()).toStdString();
    kelvaro::TFileStream data(folder + "/" + kelvaro::DataFileName);
    const int n = SpinValues_->value();
    TMethodChoice choice = Hooks_.Choice ? Hooks_.Choice() : TMethodChoice();
    const bool worst = Hooks_.WorstData && Hooks_.WorstData();
    MadeChoice_ = choice;
    MadeWorst_ = worst;
    // A memory that holds every value makes one run and no merge: a quarter of them
    // shows the runs being merged.
    QuarterMemory_ = choice.Method.UsesMemory() && choice.Method.Memory >= n;
    if (QuarterMemory_) {
        choice.Method.Memory = std::max(2, n / 4);
    }
    // The worst case overrides the data chosen; the title then names the method alone.
    if (worst) {
        choice.Shape = kelvaro::TDataShape::Random;
        choice.SeedFromClock = true;
        kelvaro::FillData(data, n, kelvaro::TDataShape::Descending);
    } else {
        // With a starting number, the values of a run's first test of n values.
        std::optional<std::uint32_t> seed;
        if (const auto number = choice.FillNumber()) {
            seed = kelvaro::TestSeed(*number, 1);
        }
        kelvaro::FillData(data, n, choice.Shape, 1, nullptr, seed);
    }
    Record_ = kelvaro::RecordSort(data, folder, choice.Method);
    // Many temp files: taller, so that each row keeps bars one can read, as far as the
    // screen allows; the window never shrinks for fewer.
    const int rows = Record_->Files() + (choice.Method.UsesMemory() ? 1 : 0);
    if (rows > 3) {
        int wanted = 600 + (rows - 3) * 36;
        if (const QScreen* shown = screen()) {
            wanted = std::min(wanted, shown->availableGeometry().height() - 60);
        }
        if (height() < wanted) {
            resize(width(), wanted);
        }
    }
    const QString method = MethodTitle(choice);
    setWindowTitle(method.isEmpty() ? tr("Ход сортировки") : tr("Ход сортировки — %1").arg(method));
    Step_ = 0;
    ApplySpeed();
    ShowStep();
    View_->setFocus();
}

void TSortStepWindow::SetStep(std::int64_t step) {
    const std::int64_t last = HasRecord() ? Record_->Steps() : 0;
    Step_ = std::clamp<std::int64_t>(step, 0, last);
    ShowStep();
}

void TSortStepWindow::NextPass() {
    if (!HasRecord()) {
        return;
    }
    for (std::int32_t pass = 1; pass <= Record_->Passes(); ++pass) {
        if (Record_->PassStart(pass) > Step_) {
            SetStep(Record_->PassStart(pass));
            return;
        }
    }
    ToEnd();
}

void TSortStepWindow::PreviousPass() {
    if (!HasRecord()) {
        return;
    }
    for (std::int32_t pass = Record_->Passes(); pass >= 1; --pass) {
        if (Record_->PassStart(pass) < Step_) {
            SetStep(Record_->PassStart(pass));
            return;
        }
    }
    ToStart();
}

void TSortStepWindow::ToEnd() { SetStep(HasRecord() ? Record_->Steps() : 0); }

double TSortStepWindow::CallsPerSecond() const {
    const double fastest = std::max(1.0, HasRecord() ? double(Record_->Steps()) / 2 : 1.0);
    return std::pow(fastest, double(SliderSpeed_->value()) / SliderSpeed_->maximum());
}

void TSortStepWindow::ApplySpeed() {
    // Up to 60 ticks a second, each moving as many steps as the speed asks for.
    const double rate = CallsPerSecond();
    const double interval = std::max(1000.0 / 60, 1000.0 / rate);
    Stride_ = std::max<std::int64_t>(1, std::llround(rate * interval / 1000));
    Timer_.setInterval(int(std::lround(interval)));
    // With the language's decimal separator, as the program writes its other fractions.
    // A fraction takes the noun's form for a part ("3,0 вызова/с"), a whole number the
    // form for its count.
    LabelSpeed_->setText(rate < 10 ? tr("%1 вызова/с").arg(DecimalComma(rate, 1))
                                   : tr("%n вызовов/с", nullptr, int(std::lround(rate))));
}

void TSortStepWindow::Play() {
    if (!HasRecord()) {
        return;
    }
    if (Step_ >= Record_->Steps()) {
        SetStep(0);
    }
    ApplySpeed();
    Timer_.start();
    ShowStep();
}

void TSortStepWindow::Pause() {
    Timer_.stop();
    ShowStep();
}

void TSortStepWindow::TogglePlay() {
    if (IsPlaying()) {
        Pause();
    } else {
        Play();
    }
}

void TSortStepWindow::PlayTick() {
    SetStep(Step_ + Stride_);
    if (!HasRecord() || Step_ >= Record_->Steps()) {
        Pause();
    }
}

QString TSortStepWindow::StatusText() const {
    if (!HasRecord()) {
        return QString();
    }
    const TSortState& state = View_->State();
    const kelvaro::TMergeScheme scheme = Record_->Method().Scheme;
    const int runs = int(state.RunCount);
    QString status;
    if (scheme != kelvaro::TMergeScheme::TwoPhase && state.Phase == TSortPhase::Distribution) {
        status = tr("Распределение · %n серий · вызов %1 из %2", nullptr, runs)
                     .arg(state.CallsDone)
                     .arg(Record_->CallSteps());
    } else if (scheme != kelvaro::TMergeScheme::TwoPhase && state.Phase == TSortPhase::Copy) {
        status = tr("Копирование в %1 · вызов %2 из %3")
                     .arg(FileLabel(0))
                     .arg(state.CallsDone)
                     .arg(Record_->CallSteps());
    } else if (!kelvaro::PhasesArePasses(scheme)) {
        status = tr("Фаза %1 из %2 · %n серий · вызов %3 из %4", nullptr, runs)
                     .arg(std::min(state.Pass, Record_->Passes()))
                     .arg(Record_->Passes())
                     .arg(state.CallsDone)
                     .arg(Record_->CallSteps());
    } else {
        status = state.RunLength == 0
                     ? tr("Проход %1 из %2 · %n серий · вызов %3 из %4", nullptr, runs)
                           .arg(state.Pass)
                           .arg(Record_->Passes())
                           .arg(state.CallsDone)
                           .arg(Record_->CallSteps())
                     : tr("Проход %1 из %2 · длина серии %3 · вызов %4 из %5")
                           .arg(state.Pass)
                           .arg(Record_->Passes())
                           .arg(state.RunLength)
                           .arg(state.CallsDone)
                           .arg(Record_->CallSteps());
    }
    if (QuarterMemory_) {
        return status + tr(" · память M = %1, четверть значений").arg(Record_->Method().Memory);
    }
    return status;
}

QString TSortStepWindow::OperationText() const {
    if (!HasRecord()) {
        return QString();
    }
    const TSortState& state = View_->State();
    if (state.Calls.empty()) {
        return tr("Перед сортировкой: данные в %1").arg(FileLabel(0));
    }
    const TSortCall& call = state.Calls.back();
    if (call.InMemory) {
        const std::int64_t n = call.Count();
        const bool one = n % 10 == 1 && n % 100 != 11;
        const bool few = n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14);
        return (one   ? tr("Сортировка в памяти: %1 значение")
                : few ? tr("Сортировка в памяти: %1 значения")
                      : tr("Сортировка в памяти: %1 значений"))
            .arg(n);
    }
    QString phase;
    switch (state.Phase) {
    case TSortPhase::Formation:
        phase = InitialRunsNames().value(int(Record_->Method().Runs));  // the formation, as the dialog names it
        break;
    case TSortPhase::Distribution: phase = tr("Распределение"); break;
    case TSortPhase::Copy: phase = tr("Копирование"); break;
    default: phase = tr("Слияние"); break;
    }
    const QString file = FileLabel(call.File);
    // What the call moved: a value, or a block of them, listed (of a long one the first
    // three and the last).
    const std::size_t count = state.Moved.size();
    QString moved = QString::number(call.Value);
    if (count > 1) {
        QStringList listed;
        for (std::size_t i = 0; i < count; ++i) {
            if (count <= 6 || i < 3 || i + 1 == count) {
                listed.append(QString::number(state.Moved[i]));
            } else if (i == 3) {
                listed.append(QStringLiteral("…"));
            }
        }
        const bool one = count % 10 == 1 && count % 100 != 11;
        moved = (one ? tr("блок из %1 значения: %2") : tr("блок из %1 значений: %2"))
                    .arg(count)
                    .arg(listed.join(QStringLiteral(", ")));
    }
    // The runs of the file the call's values are in (1, 2, ...).
    const std::int64_t first = call.Position / 4;
    const auto run = std::int64_t(state.RunOf(call.File, first)) + 1;
    const std::int64_t last = first + std::int64_t(std::max<std::size_t>(1, count)) - 1;
    const auto lastRun = std::int64_t(state.RunOf(call.File, last)) + 1;
    const bool forming = state.Phase == TSortPhase::Formation;
    QString text;
    if (call.Kind == TFileCall::Read && call.Bytes < 4) {
        text = tr("%1: %2 прочитан до конца").arg(phase, file);
    } else if (call.Kind == TFileCall::Read &&
               (state.Phase == TSortPhase::Distribution ||
                (forming && Record_->Method().Runs == kelvaro::TInitialRuns::Natural))) {
        text = lastRun != run ? tr("%1: %2 из %3, серии %4–%5").arg(phase, moved, file).arg(run).arg(lastRun)
                              : tr("%1: %2 из %3, серия %4").arg(phase, moved, file).arg(run);
    } else if (call.Kind == TFileCall::Read) {
        text = count > 1 ? tr("%1: прочитан %2 из %3").arg(phase, moved, file)
                         : tr("%1: прочитано %2 из %3").arg(phase, moved, file);
    } else if (state.Phase == TSortPhase::Distribution || forming) {
        text = lastRun != run ? tr("%1: %2 → %3, серии %4–%5").arg(phase, moved, file).arg(run).arg(lastRun)
                              : tr("%1: %2 → %3, серия %4").arg(phase, moved, file).arg(run);
    } else if (!state.MovedFrom.empty()) {
        QStringList sources;
        for (const TValueAt& from : state.MovedFrom) {
            if (!sources.contains(FileLabel(from.File))) {
                sources.append(FileLabel(from.File));
            }
        }
        text = tr("%1: %2 из %3 → %4").arg(phase, moved, sources.join(QStringLiteral(", ")), file);
    } else {
        text = tr("%1: %2 → %3").arg(phase, moved, file);
    }
    // The rewinds, seeks and truncations that came before the step's read or write: a
    // file emptied, or rewound unless it is emptied too, or moved to a position.
    enum class TBefore { Rewound, Emptied, Moved };
    struct TEntry {
        int File;
        TBefore Kind;
        std::int64_t At;
    };
    std::vector<TEntry> entries;
    for (std::size_t i = 0; i + 1 < state.Calls.size(); ++i) {
        const TSortCall& c = state.Calls[i];
        const auto same = [&c](TBefore kind) {
            return [&c, kind](const TEntry& e) { return e.File == c.File && e.Kind == kind; };
        };
        if (c.InMemory) {
            continue;
        }
        if (c.Kind == TFileCall::Truncate) {
            entries.erase(std::remove_if(entries.begin(), entries.end(), same(TBefore::Rewound)), entries.end());
            entries.push_back({c.File, TBefore::Emptied, 0});
        } else if (c.Kind == TFileCall::Seek && c.Position > 0) {
            entries.push_back({c.File, TBefore::Moved, c.Position / 4});
        } else if (std::none_of(entries.begin(), entries.end(), same(TBefore::Emptied)) &&
                   std::none_of(entries.begin(), entries.end(), same(TBefore::Rewound))) {
            entries.push_back({c.File, TBefore::Rewound, 0});
        }
    }
    // Three or more temp files in a row treated alike are named as a range.
    QStringList before;
    for (std::size_t i = 0; i < entries.size();) {
        std::size_t end = i + 1;
        while (end < entries.size() && entries[i].File > 0 && entries[i].Kind != TBefore::Moved &&
               entries[end].Kind == entries[i].Kind &&
               entries[end].File == entries[end - 1].File + 1) {
            ++end;
        }
        const TEntry& e = entries[i];
        const QString name = FileLabel(e.File);
        if (end - i >= 3) {
            const QString range = tr("%1 … %2").arg(name, FileLabel(entries[end - 1].File));
            before.append(e.Kind == TBefore::Emptied ? tr("%1 очищены").arg(range) : tr("%1 с начала").arg(range));
            i = end;
            continue;
        }
        before.append(e.Kind == TBefore::Emptied ? tr("%1 очищен").arg(name)
                      : e.Kind == TBefore::Moved ? tr("%1 с позиции %2").arg(name).arg(e.At)
                                                 : tr("%1 с начала").arg(name));
        ++i;
    }
    return before.isEmpty() ? text : text + QStringLiteral(" · ") + before.join(QStringLiteral(", "));
}

void TSortStepWindow::ShowStep() {
    if (HasRecord()) {
        const std::vector<std::int32_t>& data = Record_->Data();
        const auto [low, high] = std::minmax_element(data.begin(), data.end());
        View_->SetState(Record_->StateAt(Step_), std::int64_t(data.size()), data.empty() ? 0 : *low,
                       data.empty() ? 1 : *high, Record_->Method());
    }
    LabelStatus_->setText(StatusText());
    LabelOperation_->setText(OperationText());
    ButtonPlay_->setIcon(style()->standardIcon(IsPlaying() ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

void TSortStepWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    std::function<void()> action;
    switch (modifiers == Qt::NoModifier ? event->key() : 0) {
    case Qt::Key_Space: action = [this] { TogglePlay(); }; break;
    case Qt::Key_Left: action = [this] { StepBack(); }; break;
    case Qt::Key_Right: action = [this] { StepForward(); }; break;
    case Qt::Key_PageUp: action = [this] { PreviousPass(); }; break;
    case Qt::Key_PageDown: action = [this] { NextPass(); }; break;
    case Qt::Key_Home: action = [this] { ToStart(); }; break;
    case Qt::Key_End: action = [this] { ToEnd(); }; break;
    default: QWidget::keyPressEvent(event); return;
    }
    RunGuarded(this, action);
}

QImage TSortStepWindow::FrameImage() const { return Frame_->grab().toImage(); }

QString TSortStepWindow::SaveFailText() { return tr("Не удалось сохранить картинку в файл"); }

void TSortStepWindow::SaveFrame(const QString& FileName) {
    if (Hooks_.RefuseTarget) {
        Hooks_.RefuseTarget(FileName, SaveFailText());
    }
    // The name's extension picks the format, one Qt writes; a name without one is PNG.
    const QByteArray suffix = QFileInfo(FileName).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && !QImageWriter::supportedImageFormats().contains(suffix)) {
        throw std::runtime_error(tr("%1 \"%2\": формат «%3» не поддерживается, выберите .png, .bmp или .jpg")
                                     .arg(SaveFailText(), QFileInfo(FileName).absoluteFilePath(),
                                          QString::fromLatin1(suffix))
                                     .toStdString());
    }
    SaveImage(FileName, FrameImage(), suffix.isEmpty() ? "png" : suffix.constData(), SaveFailText());
}

void TSortStepWindow::SavePictureClick() {
    Pause();
    // Made when used: a dialog kept open would watch its folder all along.
    TSaveDialog dialog(this, tr("PNG или BMP (*.png *.bmp)"), tr("Ход сортировки.png"));
    dialog.setObjectName(QStringLiteral("SavePictureDialog"));
    const QString file = dialog.ChosenFile();
    if (!file.isEmpty()) {
        SaveFrame(file);
    }
}

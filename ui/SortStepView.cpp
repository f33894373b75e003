#include "SortStepView.h"

#include "StepNarration.h"

#include "MethodTable.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

using kelvaro::TSortPhase;
using kelvaro::TValueAt;

namespace {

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

QColor TSortStepView::Faded(const QColor& colour) {
    // A third of the colour over white.
    const auto blend = [](int c) { return 255 - (255 - c) / 3; };
    return QColor(blend(colour.red()), blend(colour.green()), blend(colour.blue()));
}

void TSortStepView::SetRecord(const kelvaro::TSortRecord& record) {
    Record_ = &record;
    Method_ = record.Method();
    const std::vector<std::int32_t>& data = record.Data();
    Values_ = std::int64_t(data.size());
    const auto [low, high] = std::minmax_element(data.begin(), data.end());
    Low_ = std::min<std::int32_t>(0, data.empty() ? 0 : *low);  // bars stand on 0
    High_ = std::max(data.empty() ? 1 : *high, Low_ + 1);
    // A file's dummy runs are told as each phase begins: the most of them the captions
    // will show is the most at a phase's start.
    MostDummies_ = 0;
    if (const kelvaro::TSchemeRow* row = kelvaro::FindScheme(Method_.Scheme); row != nullptr && !row->DealsEveryPass) {
        for (std::int32_t pass = 1; pass <= record.Passes(); ++pass) {
            for (const std::uint64_t dummies : record.StateAt(record.PassStart(pass)).Dummies) {
                MostDummies_ = std::max(MostDummies_, dummies);
            }
        }
    }
    SetStep(0);
    // Each row tall enough for the numbers over its bars; more rows than the window
    // holds so scroll.
    setMinimumHeight(Rows() > 3 ? Rows() * RowHeightWithNumbers() + 2 * Margin + LegendHeight() : 0);
}

void TSortStepView::SetStep(std::int64_t step) {
    if (Record_ != nullptr) {
        State_ = Record_->StateAt(step);
    }
    update();
}

int TSortStepView::BarsLeft() const { return Margin + NameWidth(); }

QString TSortStepView::RowLabel(int row) const { return row < Files() ? FileLabel(row) : tr("Память"); }

QString TSortStepView::FileCaption(int file) const {
    const QString size = QString::number(State_.Contents[std::size_t(file)].size());
    if (!NamesOutputs()) {
        return Caption(false, size, QString());  // a scheme dealing every pass, or before a scheme's first step
    }
    const bool output = std::find(State_.Outputs.begin(), State_.Outputs.end(), file) != State_.Outputs.end();
    // The dummy runs as the step leaves them, where the record tells.
    const std::vector<std::uint64_t>& told = State_.DummiesLeft.empty() ? State_.Dummies : State_.DummiesLeft;
    const std::uint64_t dummies = std::size_t(file) < told.size() ? told[std::size_t(file)] : 0;
    const QString dummyText = dummies > 0 ? QString::number(dummies) : QString();
    if (!output && IsInput(file)) {
        // An input counts the runs it has left to merge.
        return InputCaption(QString::number(State_.RunsLeft[std::size_t(file)]), dummyText);
    }
    return Caption(output, size, dummyText);
}

bool TSortStepView::IsInput(int file) const {
    return std::size_t(file) < State_.RunsLeft.size() &&
           std::find(State_.Inputs.begin(), State_.Inputs.end(), file) != State_.Inputs.end();
}

QString TSortStepView::InputCaption(const QString& left, const QString& dummies) {
    QString caption = tr("осталось серий: %1").arg(left);
    if (!dummies.isEmpty()) {
        caption += tr(", фиктивных %1").arg(dummies);
    }
    return caption;
}

QString TSortStepView::Caption(bool output, const QString& size, const QString& dummies) {
    QString caption = output ? tr("запись, размер %1").arg(size) : tr("размер %1").arg(size);
    if (!dummies.isEmpty()) {
        caption += tr(", фиктивных %1").arg(dummies);
    }
    return caption;
}

bool TSortStepView::NamesOutputs() const {
    const kelvaro::TSchemeRow* row = kelvaro::FindScheme(Method_.Scheme);
    return !State_.Outputs.empty() && row != nullptr && !row->DealsEveryPass;
}

bool TSortStepView::WritesDataFile() const {
    if (!State_.Outputs.empty()) {  // a scheme's phase writes its outputs, after emptying them
        return std::find(State_.Outputs.begin(), State_.Outputs.end(), 0) != State_.Outputs.end();
    }
    return State_.Phase == TSortPhase::Merge ||
           (HasMemoryRow() && (State_.Phase == TSortPhase::Formation || State_.Phase == TSortPhase::Start));
}

int TSortStepView::NameWidth() const {
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (int row = 0; row < Rows(); ++row) {
        widest = std::max(widest, metrics.horizontalAdvance(RowLabel(row)));
    }
    // A scheme's captions say more, and change from step to step: the column is as wide
    // as the widest of them can be, so that the bars keep their places all the replay.
    // No file holds more than the values sorted; a number is at most as wide as its
    // digits all the font's widest.
    const kelvaro::TSchemeRow* scheme = kelvaro::FindScheme(Method_.Scheme);
    if (Files() > 0 && scheme != nullptr && !scheme->DealsEveryPass) {
        QChar widestDigit = QLatin1Char('0');
        for (char digit = '1'; digit <= '9'; ++digit) {
            if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widestDigit)) {
                widestDigit = QLatin1Char(digit);
            }
        }
        const auto digits = [&](std::uint64_t number) {
            return QString(QString::number(number).size(), widestDigit);
        };
        const QString dummies = MostDummies_ > 0 ? digits(MostDummies_) : QString();
        widest = std::max(widest, metrics.horizontalAdvance(Caption(true, digits(std::uint64_t(Values_)), dummies)));
        widest = std::max(widest, metrics.horizontalAdvance(InputCaption(digits(std::uint64_t(Values_)), dummies)));
    }
    return widest + 14;
}

int TSortStepView::LegendHeight() const { return fontMetrics().height() + 12; }

int TSortStepView::RowHeightWithNumbers() const { return 3 * fontMetrics().height() + MarkHeight + 10; }

bool TSortStepView::ShowsNumbers(int row) const {
    return row >= 0 && row < Rows() && Row(row).Numbers && NumbersFit();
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
    const int rows = std::max(1, Rows());
    const double height = double(this->height() - 2 * Margin - LegendHeight()) / rows;
    TRowGeometry row;
    row.Top = Margin + int(std::lround(file * height));
    row.Bottom = Margin + int(std::lround((file + 1) * height));
    // Room for a number over the tallest bar; with more rows than the two-way sort's
    // three, only where the row is tall enough for it.
    row.Numbers = Rows() <= 3 || height >= RowHeightWithNumbers();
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
        // An input's runs merged already are drawn faded.
        const bool merged = !stale && IsInput(file) && std::size_t(file) < State_.MergedValues.size() &&
                            std::int64_t(i) < State_.MergedValues[std::size_t(file)];
        const QColor colour = RunColour(stale ? 2 : int(State_.RunOf(file, std::int64_t(i)) % 2));
        painter.fillRect(bar, merged ? Faded(colour) : colour);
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


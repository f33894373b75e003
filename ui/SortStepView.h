// The step-through window's picture of a recorded sort: its files' rows, and the memory's,
// as they stand after one step.
#pragma once

#include "SortRecord.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>

// The rows of the replay: one a file, the data file first, each value a bar as high as
// the value, the current pass's runs in alternating colours, each file's position, the
// values just moved and the values in hand marked, and a legend below. A method that
// forms its runs in memory has a last row, the memory: the values in hand, in the order
// it holds them.
class TSortStepView : public QWidget {
    Q_OBJECT
public:
    explicit TSortStepView(QWidget* parent);

    // Shows record at its step 0, the bars scaled to the range of its values (0 included).
    // The view keeps a reference: record outlives the view or its next SetRecord.
    void SetRecord(const kelvaro::TSortRecord& record);
    // Shows the record's state after step (0 ... its Steps()).
    void SetStep(std::int64_t step);
    // The state shown: empty before the first record.
    const kelvaro::TSortState& State() const { return State_; }

    // What a file's row says under its name: its size; for a merge scheme beside the
    // two-phase one also its dummy runs, and whether the step's phase writes it.
    QString FileCaption(int file) const;

    // Whether the bars of row (a file's, or the memory's, Files()) have their numbers
    // drawn: where the row is tall enough and the widest number fits a slot.
    bool ShowsNumbers(int row) const;

    // Where the bar of value index of file is drawn (its slot's rectangle, as high as
    // the value); empty when the file holds no such value. The memory's row is file
    // Files(), its values those in hand.
    QRect BarRect(int file, std::int64_t index) const;
    // The bars' colours: the runs alternate between the first two; the values of the
    // data file a merge hasn't written over yet are in the third.
    static QColor RunColour(int which);
    // A colour as drawn for the runs of an input already merged.
    static QColor Faded(const QColor& colour);

    QSize sizeHint() const override { return QSize(880, 440); }
    QSize minimumSizeHint() const override { return QSize(360, 200); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The rows' geometry at the current size.
    struct TRowGeometry {
        int Top = 0;       // the row's top
        int BarTop = 0;    // the top of the tallest bar
        int Baseline = 0;  // where the bars stand
        int Bottom = 0;    // the row's bottom
        bool Numbers = true;  // whether there is room for the numbers over the bars
    };
    TRowGeometry Row(int file) const;
    // The names' column: as wide as the widest name or caption the record's replay
    // shows, at any step.
    int NameWidth() const;
    int LegendHeight() const;
    // The least height of a row that has room for the numbers over its bars; with more
    // rows than three, the view is at least as tall as its rows at that height.
    int RowHeightWithNumbers() const;
    // A file's caption: "запись, " for a file the phase writes, its size, its dummy runs
    // when there are (empty: none).
    static QString Caption(bool output, const QString& size, const QString& dummies);
    // An input's caption: the runs it has left, its dummy runs when there are.
    static QString InputCaption(const QString& left, const QString& dummies);
    // Whether file is an input of the step shown (a scheme's step of its own).
    bool IsInput(int file) const;
    int BarsLeft() const;
    double SlotWidth() const;
    int BarWidth() const;
    // The files' rows, and the memory's when the method has one.
    int Files() const { return int(State_.Contents.size()); }
    bool HasMemoryRow() const { return Method_.UsesMemory(); }
    // Whether the files' captions name the step's outputs and dummy runs: a scheme's
    // step whose distribution is a step of its own.
    bool NamesOutputs() const;
    int Rows() const { return Files() + (HasMemoryRow() ? 1 : 0); }
    QString RowLabel(int row) const;
    // Whether the phase shown writes over the data file, so that what it hasn't written
    // yet is left grey.
    bool WritesDataFile() const;
    void PaintRow(QPainter& painter, int file) const;
    void PaintMemoryRow(QPainter& painter) const;
    // A row's separator, name, caption under the name, and baseline.
    void PaintRowFrame(QPainter& painter, int row, const QString& caption) const;
    // A bar's number, in colour.
    void PaintNumber(QPainter& painter, const QRect& bar, std::int32_t value, const QColor& colour) const;
    // Whether the widest number fits a slot.
    bool NumbersFit() const;
    void PaintLegend(QPainter& painter) const;

    const kelvaro::TSortRecord* Record_ = nullptr;
    // Of the record shown: its method, its number of values and their range.
    kelvaro::TSortMethod Method_;
    std::int64_t Values_ = 0;
    std::int32_t Low_ = 0;
    std::int32_t High_ = 1;
    std::uint64_t MostDummies_ = 0;  // the most dummy runs a file's caption shows
    kelvaro::TSortState State_;
};

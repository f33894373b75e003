// The report of a run to hand in: one document (a PDF file, or the pages of a printer)
// with the program and the machine, the run's settings and its method in words, each
// view's model and its formulas, the fit of the tests to them, what every column
// counts, the chart in its current view on a page of its own, the table with every
// column, and the phases of the last test.
#pragma once

#include "RunChart.h"
#include "RunRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

class QPagedPaintDevice;

// The machine's lines of the report: the processor, its cores, the kernel, and the file
// system of folder with its free space. A fact that can't be told says so.
QStringList MachineLines(const QString& folder);

// Paints the report of chart's runs onto device (a QPdfWriter or a QPrinter), page
// after page: the facts and settings, the method described (ReportText.h), the models
// with their formulas (for polyphase and cascade the perfect distribution of the last
// test), each test's figures over the model's and its copies beside Knuth's passes,
// the columns' definitions; the chart as vector graphics scaled to the page's width on
// a page of its own, with the methods compared below it when the chart has two runs
// or more (Comparison.h: its kept runs and the current one); then the table (AllRuns, every column) in 9 points, its header
// again on each page it runs on to, the columns the page's width can't hold in a part
// after it, each part led by the n column; the phases of the last test likewise. The
// settings and the models are those of the run on the chart, from its record
// (TRunChart::Run), whatever the controls say since; with no run on the chart, those
// of next, the run the controls would start (StartRecord).
// A run stopped before its last test (stopped true) says so after its settings: "Серия
// остановлена после теста <tests done> из <tests>". Returns false when the device
// can't be painted on.
bool PaintReport(QPagedPaintDevice& device, TRunChart& chart, const TRunRecord& next, bool stopped = false);

// The report as a PDF file's bytes (A4, in the interface's language), stopped as
// PaintReport takes it. Throws
// std::runtime_error "<failText> \"<full path of path>\": <reason>" when it can't be
// drawn.
QByteArray ReportPdf(TRunChart& chart, const TRunRecord& next, const QString& path, const QString& failText,
                     bool stopped = false);

// How every message of a failed save of the report starts.
QString ReportFailText();

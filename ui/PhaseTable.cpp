/*
 * Turns sort phases into a grid of strings. PhaseCells builds a header row, then one row per
 * phase. PhasesCsv joins those rows through CsvLine, and TPhasesDialog::Show loads them into its
 * table with the first row as the header. The number of per-file columns comes from the longest
 * Runs or Dummies list of any phase, so shorter lists read as zero. File index 0 names the data
 * file; every other index names a temp file through TempFileName.
 */
#include "PhaseTable.h"

#include "RunTable.h"
#include "SortEngine.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

using kelvaro::TPhaseKind;
using kelvaro::TPhaseRow;

namespace {

// Translates in the "PhaseTable" context, the same one QT_TRANSLATE_NOOP marks the literals with,
// so the extracted strings resolve at run time.
QString Text(const char* text) { return QCoreApplication::translate("PhaseTable", text); }

// "TestFile.txt, TempFile1.txt", or a dash for none.
QString FileList(const std::vector<int>& files) {
    QStringList names;
    for (const int file : files) {
        names << PhaseFileName(file);
    }
    // A phase with no files gets a dash instead of an empty cell.
    return names.isEmpty() ? QStringLiteral("—") : names.join(QStringLiteral(", "));
}

// The files the phases speak of: the longest of their lists of runs.
std::size_t FilesOf(const kelvaro::TSortPhases& phases) {
    std::size_t files = 0;
    for (const TPhaseRow& phase : phases) {
        // Both lists count, since a phase may list dummies past its runs. Example: three runs
        // entries and four dummies entries give four file columns.
        files = std::max({files, phase.Runs.size(), phase.Dummies.size()});
    }
    return files;
}

}  // namespace

QString PhaseFileName(int file) {
    return file == 0 ? QString::fromLatin1(kelvaro::DataFileName)
                     : QString::fromStdString(kelvaro::TempFileName(file));
}

QString PhaseName(const TPhaseRow& phase) {
    switch (phase.Kind) {
    case TPhaseKind::Formation: return Text(QT_TRANSLATE_NOOP("PhaseTable", "Образование серий"));
    case TPhaseKind::Distribution: return Text(QT_TRANSLATE_NOOP("PhaseTable", "Распределение"));
    case TPhaseKind::Merge: return Text(QT_TRANSLATE_NOOP("PhaseTable", "Фаза %1")).arg(phase.Phase);
    case TPhaseKind::Copy: return Text(QT_TRANSLATE_NOOP("PhaseTable", "Копирование"));
    }
    // Reached only for a Kind outside the four cases, which gets an empty name.
    return QString();
}

std::vector<QStringList> PhaseCells(const kelvaro::TSortPhases& phases) {
    const std::size_t files = FilesOf(phases);
    QStringList header{Text(QT_TRANSLATE_NOOP("PhaseTable", "Фаза")), Text(QT_TRANSLATE_NOOP("PhaseTable", "Читаются")), Text(QT_TRANSLATE_NOOP("PhaseTable", "Пишутся"))};
    for (std::size_t f = 0; f < files; ++f) {
        header << Text(QT_TRANSLATE_NOOP("PhaseTable", "Серий в %1")).arg(PhaseFileName(int(f)));
    }
    // The transfers' columns as the run's table names them.
    header << QCoreApplication::translate("RunTable", "Чтений") << QCoreApplication::translate("RunTable", "Записей")
           << Text(QT_TRANSLATE_NOOP("PhaseTable", "Записано значений"));
    std::vector<QStringList> cells{header};
    for (const TPhaseRow& phase : phases) {
        QStringList row{PhaseName(phase), FileList(phase.Inputs), FileList(phase.Outputs)};
        for (std::size_t f = 0; f < files; ++f) {
            // A file past the end of this phase's lists counts as 0 runs and 0 dummies.
            const quint64 runs = f < phase.Runs.size() ? phase.Runs[f] : 0;
            const quint64 dummies = f < phase.Dummies.size() ? phase.Dummies[f] : 0;
            // Example: 13 runs with 2 dummies give "13 (2 фиктивных)"; 13 runs with none give
            // "13".
            row << (dummies > 0 ? Text(QT_TRANSLATE_NOOP("PhaseTable", "%1 (%2 фиктивных)")).arg(runs).arg(dummies) : QString::number(runs));
        }
        row << QString::number(phase.Reads) << QString::number(phase.Writes) << QString::number(phase.Written);
        cells.push_back(row);
    }
    return cells;
}

QByteArray PhasesCsv(const kelvaro::TSortPhases& phases) {
    QString csv;
    for (const QStringList& line : PhaseCells(phases)) {
        // The header row is index 0 of PhaseCells, so it becomes the first CSV line.
        csv += CsvLine(line);
    }
    return csv.toUtf8();
}

TPhasesDialog::TPhasesDialog(QWidget* parent)
    : QDialog(parent), LabelTest_(new QLabel(this)), TablePhases_(new QTableWidget(this)) {
    setObjectName(QStringLiteral("PhasesDialog"));
    setWindowTitle(Text(QT_TRANSLATE_NOOP("PhaseTable", "Фазы последнего теста")));
    LabelTest_->setObjectName(QStringLiteral("LabelTest"));
    TablePhases_->setObjectName(QStringLiteral("TablePhases"));
    // Cells are read-only, and row numbers are hidden because the first column already names the
    // phase.
    TablePhases_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TablePhases_->verticalHeader()->setVisible(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close emits rejected, which is connected here to close.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelTest_);
    layout->addWidget(TablePhases_);
    layout->addWidget(buttons);
    resize(900, 360);
}

void TPhasesDialog::Show(const QString& test, const kelvaro::TSortPhases& phases) {
    LabelTest_->setText(test);
    const std::vector<QStringList> cells = PhaseCells(phases);
    // Clearing drops the previous test's items and labels before the new size is set, so a wider
    // old table leaves nothing behind.
    TablePhases_->clear();
    // PhaseCells always returns at least the header row, so front() exists; with no phases the
    // table gets zero rows.
    TablePhases_->setColumnCount(int(cells.front().size()));
    TablePhases_->setHorizontalHeaderLabels(cells.front());
    TablePhases_->setRowCount(int(cells.size()) - 1);
    for (std::size_t r = 1; r < cells.size(); ++r) {
        for (int c = 0; c < cells[r].size(); ++c) {
            auto* item = new QTableWidgetItem(cells[r][c]);
            // The first three columns, the phase and its read and written files, are text and go
            // left; counts go right.
            item->setTextAlignment(c < 3 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            TablePhases_->setItem(int(r) - 1, c, item);
        }
    }
    TablePhases_->resizeColumnsToContents();
    // raise and activateWindow bring a dialog that is already open to the front when Show is
    // called again.
    show();
    raise();
    activateWindow();
}

// The phases of a run's last test as a lab tabulates them (Wirth's tables of the files
// after each phase): each phase, the files it read and wrote, each file's runs and dummy
// runs after it, its block transfers and the values it wrote; as cells for the dialog
// and the report, as CSV for the command line, and the dialog that shows them.
#pragma once

#include "SortPhases.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QLabel;
class QTableWidget;

// The name of file (0 the data file "TestFile.txt", i the temp file "TempFilei.txt").
QString PhaseFileName(int file);
// The phase's name: "Образование серий", "Распределение", "Фаза 3", "Копирование".
QString PhaseName(const kelvaro::TPhaseRow& phase);

// The header and one row a phase: "Фаза", "Читаются", "Пишутся", "Серий в TestFile.txt",
// "Серий в TempFile1.txt", ... (as many files as the phases hold; a file's cell its runs,
// "13 (2 фиктивных)" with dummy runs), "Чтений", "Записей", "Записано значений". The
// header alone for no phases.
std::vector<QStringList> PhaseCells(const kelvaro::TSortPhases& phases);
// The same as CSV (RFC 4180, UTF-8, CRLF), as the run's table writes its own.
QByteArray PhasesCsv(const kelvaro::TSortPhases& phases);

// The dialog "Фазы последнего теста": a line naming the test, and its phases' table
// (object name "TablePhases"). Show sets what it shows.
class TPhasesDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPhasesDialog(QWidget* parent);
    // Shows phases, those of the test named by test ("n = 1728, …").
    void Show(const QString& test, const kelvaro::TSortPhases& phases);

private:
    QLabel* LabelTest_;
    QTableWidget* TablePhases_;
};

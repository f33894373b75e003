// The dialog "Метод сортировки": the merge ways, the merge scheme, the initial runs,
// the memory of the two memory formations, the block, the data of the tests and their
// starting number; below them the buffers that may give the ways and the memory, the
// files past the page cache, the threads the sort runs on, and the disk model the
// transfers are priced by.
#pragma once

#include "MethodChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <vector>

class TMethodDialog : public QDialog {
    Q_OBJECT
public:
    explicit TMethodDialog(QWidget* parent);

    // Shows choice in the fields, the ways' field focused.
    void SetChoice(const TMethodChoice& choice);
    // What the fields hold (meaningful once accepted).
    TMethodChoice Choice() const;

    // OK (or Enter): a number field whose text is not a number of its range (the text is
    // kept as typed, through Enter and a change of focus alike), or a method whose memory
    // can't be had, is refused with a message naming it, the focus on the field, and the
    // dialog stays open; otherwise it closes accepted.
    void accept() override;

    QSpinBox* SpinWays;
    QComboBox* ComboScheme;
    QComboBox* ComboRuns;
    QSpinBox* SpinMemory;
    QSpinBox* SpinBlock;
    QComboBox* ComboData;
    QDialogButtonBox* Buttons;
    // "Начальное число" and its "из часов" box; the number is disabled while the box is on.
    QSpinBox* SpinSeed;
    QCheckBox* CheckSeedClock;
    // "Буферов" P and "Пути и память из буферов": while the box is on, the ways and the
    // memory are the buffers' (WithBuffers), shown and disabled; P is enabled only then.
    QSpinBox* SpinBuffers = nullptr;
    QCheckBox* CheckBuffers = nullptr;
    // "Мимо кэша страниц": the method's Direct.
    QCheckBox* CheckDirect = nullptr;
    // "Потоков": the method's Threads, 1 ... the machine's cores.
    QSpinBox* SpinThreads = nullptr;
    // The disk model: the presets fill the three fields, which stay as edited.
    QPushButton* ButtonHardDisk = nullptr;
    QPushButton* ButtonSolidState = nullptr;
    QDoubleSpinBox* SpinPositionMs = nullptr;
    QDoubleSpinBox* SpinMegabytesPerSecond = nullptr;
    QDoubleSpinBox* SpinCallMicroseconds = nullptr;

private:
    QFormLayout* Form_;  // the fields, each on a row under its label
    // Every form of the dialog, in their order: OK checks their number fields.
    std::vector<QFormLayout*> Forms_;
    // The ways and the memory as they were before the buffers' box went on, for when it
    // goes off again.
    int WaysBefore_ = 2;
    int MemoryBefore_ = 1024;
    // The row "Начальное число" at the end of form.
    void BuildSeedRow(QFormLayout* form);
    // The buffers', the page cache's and the threads' group, and the disk model's, under
    // the form.
    void BuildBuffersGroup(QVBoxLayout* layout);
    void BuildDiskGroup(QVBoxLayout* layout);
    // The memory field is enabled for the two formations that use it, without buffers.
    void RunsChanged();
    // The ways' range is the scheme's.
    void SchemeChanged();
    // The buffers' box went on or off: the ways and memory kept, or given back.
    void BuffersToggled(bool on);
    // With the box on, the ways and the memory fields show the buffers' and are disabled.
    void ShowBuffers();
    // Fills the disk model's fields.
    void SetDisk(const kelvaro::TDiskModel& disk);
};

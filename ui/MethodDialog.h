// The dialog "Метод сортировки": the merge ways, the merge scheme, the initial runs,
// the memory of the two memory formations, the block, the data of the tests and their
// starting number.
#pragma once

#include "MethodChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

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

private:
    QFormLayout* Form_;  // the fields, each on a row under its label
    // The row "Начальное число" at the end of form.
    void BuildSeedRow(QFormLayout* form);
    // The memory field is enabled for the two formations that use it.
    void RunsChanged();
    // The ways' range is the scheme's.
    void SchemeChanged();
};

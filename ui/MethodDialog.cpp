#include "MethodDialog.h"

#include "ErrorBoundary.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

QSpinBox* Spin(QWidget* parent, int low, int high) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(low, high);
    spin->setKeyboardTracking(true);
    return spin;
}

}  // namespace

TMethodDialog::TMethodDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MethodDialog"));
    setWindowTitle(tr("Метод сортировки"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    SpinWays = Spin(this, kelvaro::MinWays, kelvaro::MaxWays);
    SpinWays->setObjectName(QStringLiteral("SpinWays"));
    ComboRuns = new QComboBox(this);
    ComboRuns->setObjectName(QStringLiteral("ComboRuns"));
    ComboRuns->addItems(InitialRunsNames());
    SpinMemory = Spin(this, kelvaro::MinMemory, kelvaro::MaxMemory);
    SpinMemory->setObjectName(QStringLiteral("SpinMemory"));
    SpinBlock = Spin(this, kelvaro::MinBlock, kelvaro::MaxBlock);
    SpinBlock->setObjectName(QStringLiteral("SpinBlock"));
    ComboData = new QComboBox(this);
    ComboData->setObjectName(QStringLiteral("ComboData"));
    ComboData->addItems(DataShapeNames());
    form->addRow(tr("Путей слияния"), SpinWays);
    form->addRow(tr("Начальные серии"), ComboRuns);
    form->addRow(tr("Память, значений"), SpinMemory);
    form->addRow(tr("Блок, значений"), SpinBlock);
    form->addRow(tr("Данные"), ComboData);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, Guarded(this, [this] { accept(); }));
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ComboRuns, &QComboBox::currentIndexChanged, this, [this] { RunsChanged(); });
    setTabOrder(SpinWays, ComboRuns);
    setTabOrder(ComboRuns, SpinMemory);
    setTabOrder(SpinMemory, SpinBlock);
    setTabOrder(SpinBlock, ComboData);
    setTabOrder(ComboData, Buttons->button(QDialogButtonBox::Ok));
    setTabOrder(Buttons->button(QDialogButtonBox::Ok), Buttons->button(QDialogButtonBox::Cancel));
    BuildSeedRow(form);
    SetChoice(TMethodChoice{});
}

void TMethodDialog::BuildSeedRow(QFormLayout* form) {
    SpinSeed = Spin(this, 0, MaxSeed);
    SpinSeed->setObjectName(QStringLiteral("SpinSeed"));
    CheckSeedClock = new QCheckBox(tr("из часов"), this);
    CheckSeedClock->setObjectName(QStringLiteral("CheckSeedClock"));
    auto* row = new QHBoxLayout;
    row->addWidget(SpinSeed, 1);
    row->addWidget(CheckSeedClock);
    form->addRow(tr("Начальное число"), row);
    connect(CheckSeedClock, &QCheckBox::toggled, SpinSeed, [this](bool clock) { SpinSeed->setEnabled(!clock); });
    setTabOrder(ComboData, SpinSeed);
    setTabOrder(SpinSeed, CheckSeedClock);
}

void TMethodDialog::SetChoice(const TMethodChoice& choice) {
    SpinWays->setValue(choice.Method.Ways);
    ComboRuns->setCurrentIndex(int(choice.Method.Runs));
    SpinMemory->setValue(choice.Method.Memory);
    SpinBlock->setValue(choice.Method.Block);
    const auto at = std::find(std::begin(DialogShapes), std::end(DialogShapes), choice.Shape);
    ComboData->setCurrentIndex(at == std::end(DialogShapes) ? 0 : int(at - std::begin(DialogShapes)));
    RunsChanged();
    SpinSeed->setValue(choice.Seed);
    CheckSeedClock->setChecked(choice.SeedFromClock);
    SpinSeed->setEnabled(!choice.SeedFromClock);
    SpinWays->setFocus();
    SpinWays->selectAll();
}

TMethodChoice TMethodDialog::Choice() const {
    TMethodChoice choice;
    choice.Method.Ways = SpinWays->value();
    choice.Method.Runs = kelvaro::TInitialRuns(ComboRuns->currentIndex());
    choice.Method.Memory = SpinMemory->value();
    choice.Method.Block = SpinBlock->value();
    choice.Shape = DialogShapes[std::clamp(ComboData->currentIndex(), 0, int(std::size(DialogShapes)) - 1)];
    choice.Seed = SpinSeed->value();
    choice.SeedFromClock = CheckSeedClock->isChecked();
    return choice;
}

void TMethodDialog::RunsChanged() {
    const auto runs = kelvaro::TInitialRuns(ComboRuns->currentIndex());
    SpinMemory->setEnabled(runs == kelvaro::TInitialRuns::InMemory || runs == kelvaro::TInitialRuns::Replacement);
}

void TMethodDialog::accept() {
    // A field left with text outside its range (typed, not yet fixed up) is refused:
    // the value it shows is not the one it holds.
    const std::pair<QSpinBox*, const char*> fields[] = {
        {SpinWays, QT_TR_NOOP("Путей слияния")}, {SpinMemory, QT_TR_NOOP("Память, значений")},
        {SpinBlock, QT_TR_NOOP("Блок, значений")}};
    for (const auto& [spin, name] : fields) {
        if (spin->isEnabled() && !spin->hasAcceptableInput()) {
            spin->setFocus();
            throw std::runtime_error(tr("%1: введите число от %2 до %3")
                                         .arg(tr(name))
                                         .arg(spin->minimum())
                                         .arg(spin->maximum())
                                         .toStdString());
        }
    }
    kelvaro::CheckSortMethod(Choice().Method);
    QDialog::accept();
}

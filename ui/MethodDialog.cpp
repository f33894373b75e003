#include "MethodDialog.h"

#include "ErrorBoundary.h"
#include "MethodNames.h"
#include "MethodTable.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

// A number field that keeps text which is no value of its range as typed, for OK to
// refuse with the field's message: the plain spin box puts its last value back in
// silence when it loses the focus or takes Enter, and OK then applies that value.
class TMethodSpin : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    void focusOutEvent(QFocusEvent* event) override {
        if (hasAcceptableInput()) {
            QSpinBox::focusOutEvent(event);
        } else {
            QWidget::focusOutEvent(event);  // the text stays; no value is taken from it
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !hasAcceptableInput()) {
            event->ignore();  // on to the dialog's default button, the text as typed
            return;
        }
        QSpinBox::keyPressEvent(event);
    }
};

// The row of a combo box's entry: the rows are its entries, in their order.
template <class Row>
const Row& RowAt(kelvaro::TRows<Row> rows, int index) {
    return rows[std::size_t(std::clamp(index, 0, int(rows.size()) - 1))];
}

// The entry of a row, -1 (none) for a value past the table.
template <class Row>
int EntryOf(const Row* row, kelvaro::TRows<Row> rows) {
    return row != nullptr ? int(row - rows.begin()) : -1;
}

QSpinBox* Spin(QWidget* parent, int low, int high) {
    auto* spin = new TMethodSpin(parent);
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
    Form_ = form;
    layout->addLayout(form);
    SpinWays = Spin(this, kelvaro::MinWays, kelvaro::MaxWays);
    SpinWays->setObjectName(QStringLiteral("SpinWays"));
    ComboScheme = new QComboBox(this);
    ComboScheme->setObjectName(QStringLiteral("ComboScheme"));
    ComboScheme->addItems(MergeSchemeNames());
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
    form->addRow(tr("Схема слияния"), ComboScheme);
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
    connect(ComboScheme, &QComboBox::currentIndexChanged, this, [this] { SchemeChanged(); });
    setTabOrder(SpinWays, ComboScheme);
    setTabOrder(ComboScheme, ComboRuns);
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
    ComboScheme->setCurrentIndex(EntryOf(kelvaro::FindScheme(choice.Method.Scheme), kelvaro::Schemes()));
    SchemeChanged();
    SpinWays->setValue(choice.Method.Ways);
    ComboRuns->setCurrentIndex(EntryOf(kelvaro::FindFormation(choice.Method.Runs), kelvaro::Formations()));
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
    choice.Method.Runs = RowAt(kelvaro::Formations(), ComboRuns->currentIndex()).Runs;
    choice.Method.Scheme = RowAt(kelvaro::Schemes(), ComboScheme->currentIndex()).Scheme;
    choice.Method.Memory = SpinMemory->value();
    choice.Method.Block = SpinBlock->value();
    choice.Shape = DialogShapes[std::clamp(ComboData->currentIndex(), 0, int(std::size(DialogShapes)) - 1)];
    choice.Seed = SpinSeed->value();
    choice.SeedFromClock = CheckSeedClock->isChecked();
    return choice;
}

void TMethodDialog::RunsChanged() {
    SpinMemory->setEnabled(RowAt(kelvaro::Formations(), ComboRuns->currentIndex()).UsesMemory);
}

void TMethodDialog::SchemeChanged() {
    SpinWays->setMaximum(RowAt(kelvaro::Schemes(), ComboScheme->currentIndex()).MaxWays);
}

void TMethodDialog::accept() {
    // A field whose text is no value of its range (typed, and kept as typed) is refused,
    // named by its label: the value it shows is not one it can hold. Every number field
    // of the form is checked, in the order of the form.
    for (int row = 0; row < Form_->rowCount(); ++row) {
        QLayoutItem* item = Form_->itemAt(row, QFormLayout::FieldRole);
        auto* spin = item != nullptr ? qobject_cast<QSpinBox*>(item->widget()) : nullptr;
        if (spin == nullptr || !spin->isEnabled() || spin->hasAcceptableInput()) {
            continue;
        }
        const auto* label = qobject_cast<QLabel*>(Form_->labelForField(spin));
        spin->setFocus();
        throw std::runtime_error(tr("%1: введите число от %2 до %3")
                                     .arg(label != nullptr ? label->text() : spin->objectName())
                                     .arg(spin->minimum())
                                     .arg(spin->maximum())
                                     .toStdString());
    }
    kelvaro::CheckSortMethod(Choice().Method);
    QDialog::accept();
}

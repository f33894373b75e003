/*
 * Builds the sort method dialog from three forms (the main fields with the seed row, the buffers
 * group and the disk group), fills them from a TMethodChoice with SetChoice and reads them back
 * with Choice. Signals tie the fields together: the scheme sets the ways' maximum, the initial
 * runs and the buffers box enable the memory, and while the buffers box is on ShowBuffers derives
 * the ways and memory through WithBuffers. BuffersToggled saves the user's ways and memory when
 * the box goes on and puts them back when it goes off. The number fields keep text that is outside
 * their range, so that accept, reached through the guarded OK connection, can refuse it by
 * throwing with the row's label.
 */
#include "MethodDialog.h"

#include "DiskModel.h"
#include "ErrorBoundary.h"
#include "MethodNames.h"
#include "MethodTable.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

// A number field that keeps text which is no value of its range as typed, for OK to
// refuse with the field's message: the plain spin box puts its last value back in
// silence when it loses the focus or takes Enter, and OK then applies that value.
// Base is QSpinBox or QDoubleSpinBox.
template <class Base>
class TKeptTextSpin : public Base {
public:
    using Base::Base;

protected:
    // Only acceptable text goes through the spin box's own handling. Calling QWidget's handler
    // instead skips the fix-up that would swap the text for the last value.
    void focusOutEvent(QFocusEvent* event) override {
        if (this->hasAcceptableInput()) {
            Base::focusOutEvent(event);
        } else {
            QWidget::focusOutEvent(event);  // the text stays; no value is taken from it
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Ignoring the event lets it reach the dialog, whose default button is OK, so accept sees
        // the rejected text and refuses it.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !this->hasAcceptableInput()) {
            event->ignore();  // on to the dialog's default button, the text as typed
            return;
        }
        Base::keyPressEvent(event);
    }
};
using TMethodSpin = TKeptTextSpin<QSpinBox>;

// The buffers the field offers while its box is off: the course's example, P = 5.
constexpr int DefaultBuffers = 5;

// The row of a combo box's entry: the rows are its entries, in their order.
template <class Row>
const Row& RowAt(kelvaro::TRows<Row> rows, int index) {
    // The clamp maps an index with no entry (-1) to the first row and an index past the end to the
    // last. For example, index -1 over three rows gives row 0.
    return rows[std::size_t(std::clamp(index, 0, int(rows.size()) - 1))];
}

// The entry of a row, -1 (none) for a value past the table.
template <class Row>
int EntryOf(const Row* row, kelvaro::TRows<Row> rows) {
    // The pointer difference is the row's position: a pointer to the third row gives entry 2. An
    // entry of -1 leaves the combo box with no current entry.
    return row != nullptr ? int(row - rows.begin()) : -1;
}

QSpinBox* Spin(QWidget* parent, int low, int high) {
    auto* spin = new TMethodSpin(parent);
    spin->setRange(low, high);
    // With keyboard tracking, valueChanged fires on each keystroke, so ShowBuffers follows the
    // block and buffer counts as they are typed.
    spin->setKeyboardTracking(true);
    return spin;
}

// A field of a number with decimals decimals after the point, low ... high.
QDoubleSpinBox* DoubleSpin(QWidget* parent, const char* name, double low, double high, int decimals) {
    // The field keeps out-of-range text the same way the whole-number fields do, so accept can
    // refuse it.
    auto* spin = new TKeptTextSpin<QDoubleSpinBox>(parent);
    spin->setObjectName(QLatin1String(name));
    // The program's numbers: a decimal comma and no group separator, whatever the locale.
    QLocale comma(QLocale::Russian, QLocale::Russia);
    comma.setNumberOptions(QLocale::OmitGroupSeparator);
    spin->setLocale(comma);
    spin->setDecimals(decimals);
    spin->setRange(low, high);
    spin->setKeyboardTracking(true);
    return spin;
}

// A bound of a field's range as its message writes it: "2", "0", "100000".
QString BoundText(const QAbstractSpinBox* spin, bool high) {
    // Whole-number fields print their bounds plainly. Any other field is taken to be a
    // QDoubleSpinBox, the only other kind of field these forms hold.
    if (const auto* whole = qobject_cast<const QSpinBox*>(spin)) {
        return QString::number(high ? whole->maximum() : whole->minimum());
    }
    const auto* number = qobject_cast<const QDoubleSpinBox*>(spin);
    QLocale locale = spin->locale();  // its decimal point, and no group separator, as the field shows
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // The bound uses the field's own comma locale, so a hypothetical range of 0.5 to 100 reads
    // "0,5" and "100" in the message.
    return locale.toString(high ? number->maximum() : number->minimum());
}

}  // namespace

// The order of construction matters: Buttons exists before BuildDiskGroup chains the tab order to
// OK, and BuildSeedRow runs before BuildBuffersGroup continues the chain from CheckSeedClock.
// SetChoice comes last because it touches every field.
TMethodDialog::TMethodDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MethodDialog"));
    setWindowTitle(tr("Метод сортировки"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The main form is kept apart because accept opens row layouts only in the other forms.
    Form_ = form;
    layout->addLayout(form);
    SpinWays = Spin(this, kelvaro::MinWays, kelvaro::MaxWays);
    SpinWays->setObjectName(QStringLiteral("SpinWays"));
    ComboScheme = new QComboBox(this);
    ComboScheme->setObjectName(QStringLiteral("ComboScheme"));
    // The entries are added before the currentIndexChanged connections exist, so filling the boxes
    // calls no handler.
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
    // As the default button, OK takes the Enter presses that the number fields pass on.
    Buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // OK goes through Guarded so that accept can throw its refusal, while Cancel goes straight to
    // reject.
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
    // Forms_ lists the forms in dialog order, and accept checks them in that order.
    Forms_.push_back(form);
    BuildBuffersGroup(layout);
    BuildDiskGroup(layout);
    layout->addWidget(Buttons);
    // This is connected only once the buffers group exists, because a block change rederives the
    // ways and memory while the box is on.
    connect(SpinBlock, &QSpinBox::valueChanged, this, [this] { ShowBuffers(); });
    SetChoice(TMethodChoice{});
}

void TMethodDialog::BuildBuffersGroup(QVBoxLayout* layout) {
    auto* group = new QGroupBox(tr("Буферы и файлы"), this);
    group->setObjectName(QStringLiteral("GroupBuffers"));
    auto* form = new QFormLayout(group);
    SpinBuffers = Spin(group, kelvaro::MinBuffers, kelvaro::MaxBuffers);
    SpinBuffers->setObjectName(QStringLiteral("SpinBuffers"));
    // This is the P offered when the box goes on, before any choice is set.
    SpinBuffers->setValue(DefaultBuffers);
    CheckBuffers = new QCheckBox(tr("Пути и память из буферов"), group);
    CheckBuffers->setObjectName(QStringLiteral("CheckBuffers"));
    auto* row = new QHBoxLayout;
    row->addWidget(SpinBuffers, 1);
    row->addWidget(CheckBuffers);
    form->addRow(tr("Буферов"), row);
    CheckDirect = new QCheckBox(tr("Мимо кэша страниц"), group);
    CheckDirect->setObjectName(QStringLiteral("CheckDirect"));
    form->addRow(CheckDirect);
    SpinThreads = Spin(group, kelvaro::MinThreads, kelvaro::MaxThreads());
    SpinThreads->setObjectName(QStringLiteral("SpinThreads"));
    form->addRow(tr("Потоков"), SpinThreads);
    layout->addWidget(group);
    Forms_.push_back(form);
    connect(CheckBuffers, &QCheckBox::toggled, this, [this](bool on) { BuffersToggled(on); });
    connect(SpinBuffers, &QSpinBox::valueChanged, this, [this] { ShowBuffers(); });
    // The tab chain continues from the seed row's clock box into the buffers group.
    setTabOrder(CheckSeedClock, SpinBuffers);
    setTabOrder(SpinBuffers, CheckBuffers);
    setTabOrder(CheckBuffers, CheckDirect);
    setTabOrder(CheckDirect, SpinThreads);
}

void TMethodDialog::BuildDiskGroup(QVBoxLayout* layout) {
    auto* group = new QGroupBox(tr("Модель диска"), this);
    group->setObjectName(QStringLiteral("GroupDisk"));
    auto* form = new QFormLayout(group);
    ButtonHardDisk = new QPushButton(tr("Жёсткий диск"), group);
    ButtonHardDisk->setObjectName(QStringLiteral("ButtonHardDisk"));
    ButtonSolidState = new QPushButton(tr("Твердотельный накопитель"), group);
    ButtonSolidState->setObjectName(QStringLiteral("ButtonSolidState"));
    for (QPushButton* preset : {ButtonHardDisk, ButtonSolidState}) {
        preset->setAutoDefault(false);  // Enter in the dialog stays OK's
    }
    auto* presets = new QHBoxLayout;
    presets->addWidget(ButtonHardDisk);
    presets->addWidget(ButtonSolidState);
    form->addRow(presets);  // the presets across the group, above the fields they fill
    // The last argument is the number of decimals: two for positioning, one for throughput and two
    // for the call time.
    SpinPositionMs = DoubleSpin(group, "SpinPositionMs", kelvaro::MinPositionMs, kelvaro::MaxPositionMs, 2);
    SpinMegabytesPerSecond = DoubleSpin(group, "SpinMegabytesPerSecond", kelvaro::MinMegabytesPerSecond,
                                        kelvaro::MaxMegabytesPerSecond, 1);
    SpinCallMicroseconds =
        DoubleSpin(group, "SpinCallMicroseconds", kelvaro::MinCallMicroseconds, kelvaro::MaxCallMicroseconds, 2);
    form->addRow(tr("Позиционирование, мс"), SpinPositionMs);
    form->addRow(tr("Пропускная способность, МБ/с"), SpinMegabytesPerSecond);
    form->addRow(tr("Вызов, мкс"), SpinCallMicroseconds);
    layout->addWidget(group);
    Forms_.push_back(form);
    connect(ButtonHardDisk, &QPushButton::clicked, this, [this] { SetDisk(kelvaro::HardDiskModel()); });
    connect(ButtonSolidState, &QPushButton::clicked, this, [this] { SetDisk(kelvaro::SolidStateModel()); });
    // The tab chain goes on from the threads field through the presets and the three disk fields
    // to OK and Cancel.
    setTabOrder(SpinThreads, ButtonHardDisk);
    setTabOrder(ButtonHardDisk, ButtonSolidState);
    setTabOrder(ButtonSolidState, SpinPositionMs);
    setTabOrder(SpinPositionMs, SpinMegabytesPerSecond);
    setTabOrder(SpinMegabytesPerSecond, SpinCallMicroseconds);
    setTabOrder(SpinCallMicroseconds, Buttons->button(QDialogButtonBox::Ok));
    setTabOrder(Buttons->button(QDialogButtonBox::Ok), Buttons->button(QDialogButtonBox::Cancel));
}

// A preset overwrites all three fields, which stay editable. A value outside a field's range is
// clamped by setValue.
void TMethodDialog::SetDisk(const kelvaro::TDiskModel& disk) {
    SpinPositionMs->setValue(disk.PositionMs);
    SpinMegabytesPerSecond->setValue(disk.MegabytesPerSecond);
    SpinCallMicroseconds->setValue(disk.CallMicroseconds);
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
    // The number is editable only while the clock box is off. It keeps its value, so turning the
    // clock off again brings the same number back.
    connect(CheckSeedClock, &QCheckBox::toggled, SpinSeed, [this](bool clock) { SpinSeed->setEnabled(!clock); });
    setTabOrder(ComboData, SpinSeed);
    setTabOrder(SpinSeed, CheckSeedClock);
}

// The buffers box is turned off silently first, so that ShowBuffers leaves the fields alone while
// they are filled from the choice. It is turned back on, again silently, once WaysBefore_ and
// MemoryBefore_ hold the choice's own values.
void TMethodDialog::SetChoice(const TMethodChoice& choice) {
    const bool buffers = choice.Method.Buffers > 0;
    {
        const QSignalBlocker off(CheckBuffers);  // the fields are filled from the choice, not given back
        CheckBuffers->setChecked(false);
    }
    // The scheme is set before the ways, because SchemeChanged sets the ways' maximum. With the
    // previous scheme's lower maximum, a larger ways value would be clamped. An unknown scheme
    // leaves entry -1, which SchemeChanged reads as row 0.
    ComboScheme->setCurrentIndex(EntryOf(kelvaro::FindScheme(choice.Method.Scheme), kelvaro::Schemes()));
    SchemeChanged();
    SpinWays->setValue(choice.Method.Ways);
    ComboRuns->setCurrentIndex(EntryOf(kelvaro::FindFormation(choice.Method.Runs), kelvaro::Formations()));
    SpinMemory->setValue(choice.Method.Memory);
    SpinBlock->setValue(choice.Method.Block);
    const auto at = std::find(std::begin(DialogShapes), std::end(DialogShapes), choice.Shape);
    // A shape the dialog does not offer, such as descending, shows the first entry.
    ComboData->setCurrentIndex(at == std::end(DialogShapes) ? 0 : int(at - std::begin(DialogShapes)));
    SpinSeed->setValue(choice.Seed);
    CheckSeedClock->setChecked(choice.SeedFromClock);
    SpinSeed->setEnabled(!choice.SeedFromClock);
    // Without buffers, the field shows the default P, ready for when the box is turned on.
    SpinBuffers->setValue(buffers ? choice.Method.Buffers : DefaultBuffers);
    WaysBefore_ = choice.Method.Ways;
    MemoryBefore_ = choice.Method.Memory;
    {
        const QSignalBlocker on(CheckBuffers);
        // The box is set silently, so BuffersToggled does not run. The enabled states that
        // BuffersToggled would set are then set by hand below.
        CheckBuffers->setChecked(buffers);
    }
    SpinBuffers->setEnabled(buffers);
    SpinWays->setEnabled(!buffers);
    // With the box on, the ways and memory just set are replaced by the ones the buffers give.
    ShowBuffers();
    RunsChanged();
    CheckDirect->setChecked(choice.Method.Direct);
    SpinThreads->setValue(choice.Method.Threads);
    SetDisk(choice.Disk);
    QSpinBox* first = buffers ? SpinBuffers : SpinWays;
    // Focus goes to whichever of P or the ways is editable, with its text selected so that typing
    // replaces it.
    first->setFocus();
    first->selectAll();
}

TMethodChoice TMethodDialog::Choice() const {
    TMethodChoice choice;
    choice.Method.Ways = SpinWays->value();
    choice.Method.Runs = RowAt(kelvaro::Formations(), ComboRuns->currentIndex()).Runs;
    choice.Method.Scheme = RowAt(kelvaro::Schemes(), ComboScheme->currentIndex()).Scheme;
    choice.Method.Memory = SpinMemory->value();
    choice.Method.Block = SpinBlock->value();
    // A combo box with no entry (-1) reads as the first shape.
    choice.Shape = DialogShapes[std::clamp(ComboData->currentIndex(), 0, int(std::size(DialogShapes)) - 1)];
    choice.Seed = SpinSeed->value();
    choice.SeedFromClock = CheckSeedClock->isChecked();
    // With the box off, Buffers is 0. The method then passes through WithBuffers, as
    // LoadMethodChoice does with the kept setting.
    choice.Method.Buffers = CheckBuffers->isChecked() ? SpinBuffers->value() : 0;
    choice.Method = kelvaro::WithBuffers(choice.Method);
    choice.Method.Direct = CheckDirect->isChecked();
    choice.Method.Threads = SpinThreads->value();
    choice.Disk.PositionMs = SpinPositionMs->value();
    choice.Disk.MegabytesPerSecond = SpinMegabytesPerSecond->value();
    choice.Disk.CallMicroseconds = SpinCallMicroseconds->value();
    return choice;
}

void TMethodDialog::RunsChanged() {
    // Memory is editable only for a formation that uses it and only while the buffers box is off,
    // when the buffers do not derive it.
    SpinMemory->setEnabled(RowAt(kelvaro::Formations(), ComboRuns->currentIndex()).UsesMemory &&
                           !CheckBuffers->isChecked());
}

void TMethodDialog::SchemeChanged() {
    // setMaximum also lowers a current value that is above the new maximum. ShowBuffers then runs
    // because the scheme enters WithBuffers.
    SpinWays->setMaximum(RowAt(kelvaro::Schemes(), ComboScheme->currentIndex()).MaxWays);
    ShowBuffers();
}

void TMethodDialog::BuffersToggled(bool on) {
    if (on) {
        // The values are saved before ShowBuffers overwrites them, so turning the box off restores
        // what the user had. The order of these steps matters.
        WaysBefore_ = SpinWays->value();
        MemoryBefore_ = SpinMemory->value();
        ShowBuffers();
    } else {
        SpinWays->setValue(WaysBefore_);
        SpinMemory->setValue(MemoryBefore_);
    }
    SpinBuffers->setEnabled(on);
    SpinWays->setEnabled(!on);
    // The memory field's enabled state depends on the box as well as the formation, so it is
    // recomputed after either change.
    RunsChanged();
}

void TMethodDialog::ShowBuffers() {
    // The guard covers calls made before BuildBuffersGroup has created the box.
    if (CheckBuffers == nullptr || !CheckBuffers->isChecked()) {
        return;
    }
    // The method is built from scratch with only the buffers, the block and the scheme set, the
    // inputs this display passes to WithBuffers.
    kelvaro::TSortMethod method;
    method.Buffers = SpinBuffers->value();
    method.Block = SpinBlock->value();
    method.Scheme = RowAt(kelvaro::Schemes(), ComboScheme->currentIndex()).Scheme;
    method = kelvaro::WithBuffers(method);
    SpinWays->setValue(method.Ways);
    SpinMemory->setValue(method.Memory);
}

void TMethodDialog::accept() {
    // A field whose text is no value of its range (typed, and kept as typed) is refused,
    // named by its label: the value it shows is not one it can hold. Every number field
    // of the form is checked, in the order of the form.
    for (QFormLayout* form : Forms_) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* item = form->itemAt(row, QFormLayout::FieldRole);
            QWidget* field = item != nullptr ? item->widget() : nullptr;
            // In the group forms, a row may be a layout holding a field and its box, as with P and
            // "Пути и память из буферов". That row's field is its first item.
            if (form != Form_ && field == nullptr && item != nullptr && item->layout() != nullptr &&
                item->layout()->count() > 0) {
                field = item->layout()->itemAt(0)->widget();  // a row of a field and its box: the field first
            }
            auto* spin = qobject_cast<QAbstractSpinBox*>(field);
            // Disabled fields are skipped, such as the ways and memory while buffers derive them,
            // or the seed while the clock is chosen. Their text does not enter the choice as
            // typed.
            if (spin == nullptr || !spin->isEnabled() || spin->hasAcceptableInput()) {
                continue;
            }
            // A row without a label widget falls back to the field's object name in the message.
            const auto* label = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole) != nullptr
                                                          ? form->itemAt(row, QFormLayout::LabelRole)->widget()
                                                          : nullptr);
            // The focus moves to the refused field before the throw, so the user lands on the
            // field the message names.
            spin->setFocus();
            throw std::runtime_error(tr("%1: введите число от %2 до %3")
                                         .arg(label != nullptr ? label->text() : spin->objectName(),
                                              BoundText(spin, false), BoundText(spin, true))
                                         .toStdString());
        }
    }
    // The method as a whole is checked only after every field has passed. QDialog::accept is
    // reached only if the check returns, so a refusal leaves the dialog open.
    kelvaro::CheckSortMethod(Choice().Method);
    QDialog::accept();
}

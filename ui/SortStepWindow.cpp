#include "SortStepWindow.h"

#include "ErrorBoundary.h"
#include "NumberText.h"
#include "RunSettings.h"
#include "RunTime.h"
#include "SaveDialog.h"
#include "SaveWhole.h"
#include "SortEngine.h"
#include "SortStepView.h"
#include "StepNarration.h"
#include "SystemErrors.h"
#include "WindowFont.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int Margin = 8;  // around the frame and the controls, as around the view's rows
// The tallest the window grows for many rows: with a title bar and a panel, it fits a
// screen of 768 pixels.
constexpr int MostGrownHeight = 680;

// The view's rows, scrolled by the wheel and the scroll bar: the keys are the window's,
// the replay's, not the area's.
class TRowsArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

}  // namespace

TSortStepWindow::TSortStepWindow(QWidget* parent, TSortStepHooks hooks) : QWidget(parent), Hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("SortStepWindow"));
    setWindowFlag(Qt::Window);
    setWindowTitle(tr("Ход сортировки"));
    setFont(WindowFont());
    resize(900, 600);

    Frame_ = new QWidget(this);
    Frame_->setObjectName(QStringLiteral("Frame"));
    Frame_->setAutoFillBackground(true);
    QPalette white = Frame_->palette();
    white.setColor(QPalette::Window, Qt::white);
    Frame_->setPalette(white);
    LabelStatus_ = new QLabel(Frame_);
    LabelStatus_->setObjectName(QStringLiteral("LabelStatus"));
    QFont bold = font();
    bold.setPixelSize(13);
    bold.setBold(true);
    LabelStatus_->setFont(bold);
    LabelOperation_ = new QLabel(Frame_);
    LabelOperation_->setObjectName(QStringLiteral("LabelOperation"));
    QFont larger = font();
    larger.setPixelSize(12);
    LabelOperation_->setFont(larger);
    // A long text is cut at the window's edge rather than widening the window.
    LabelStatus_->setSizePolicy(QSizePolicy::Ignored, LabelStatus_->sizePolicy().verticalPolicy());
    LabelOperation_->setSizePolicy(QSizePolicy::Ignored, LabelOperation_->sizePolicy().verticalPolicy());
    // The rows scroll when there are more than the window holds at a height that keeps
    // their numbers; otherwise the view fills the area.
    auto* rows = new TRowsArea(Frame_);
    rows->setObjectName(QStringLiteral("ScrollRows"));
    rows->setFocusPolicy(Qt::NoFocus);
    rows->setFrameShape(QFrame::NoFrame);
    rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rows->setWidgetResizable(true);
    View_ = new TSortStepView(rows);
    rows->setWidget(View_);
    rows->setMinimumSize(View_->minimumSizeHint());
    auto* frameLayout = new QVBoxLayout(Frame_);
    frameLayout->setContentsMargins(Margin, Margin, 0, 0);
    frameLayout->setSpacing(4);
    frameLayout->addWidget(LabelStatus_);
    frameLayout->addWidget(LabelOperation_);
    frameLayout->addWidget(rows, 1);

    BuildControls();
    connect(&Timer_, &QTimer::timeout, this, Guarded(this, &TSortStepWindow::PlayTick));
    setFocusProxy(View_);
    View_->setFocus();
    ApplySpeed();
    ShowStep();
}

void TSortStepWindow::BuildControls() {
    auto* dataRow = new QHBoxLayout;
    auto* valuesLabel = new QLabel(tr("Значений"), this);
    SpinValues_ = new QSpinBox(this);
    SpinValues_->setObjectName(QStringLiteral("SpinValues"));
    SpinValues_->setRange(2, 64);
    SpinValues_->setValue(16);
    valuesLabel->setBuddy(SpinValues_);
    ButtonNewData_ = new QPushButton(tr("Новые данные"), this);
    ButtonNewData_->setObjectName(QStringLiteral("ButtonNewData"));
    ButtonSavePicture_ = new QPushButton(tr("Сохранить картинку…"), this);
    ButtonSavePicture_->setObjectName(QStringLiteral("ButtonSavePicture"));
    dataRow->addWidget(valuesLabel);
    dataRow->addWidget(SpinValues_);
    dataRow->addWidget(ButtonNewData_);
    dataRow->addStretch(1);
    dataRow->addWidget(ButtonSavePicture_);

    auto* playRow = new QHBoxLayout;
    auto button = [&](QStyle::StandardPixmap icon, const QString& name, const QString& tip) {
        auto* b = new QPushButton(style()->standardIcon(icon), QString(), this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);  // the keys stay the window's
        playRow->addWidget(b);
        return b;
    };
    ButtonStart_ = button(QStyle::SP_MediaSkipBackward, QStringLiteral("ButtonStart"), tr("В начало (Home)"));
    ButtonPreviousPass_ = button(QStyle::SP_MediaSeekBackward, QStringLiteral("ButtonPreviousPass"),
                                tr("К началу прохода (PageUp)"));
    ButtonBack_ = button(QStyle::SP_ArrowLeft, QStringLiteral("ButtonBack"), tr("Вызов назад (←)"));
    ButtonPlay_ = button(QStyle::SP_MediaPlay, QStringLiteral("ButtonPlay"), tr("Пуск и пауза (пробел)"));
    ButtonForward_ = button(QStyle::SP_ArrowRight, QStringLiteral("ButtonForward"), tr("Вызов вперёд (→)"));
    ButtonNextPass_ = button(QStyle::SP_MediaSeekForward, QStringLiteral("ButtonNextPass"),
                            tr("К следующему проходу (PageDown)"));
    ButtonEnd_ = button(QStyle::SP_MediaSkipForward, QStringLiteral("ButtonEnd"), tr("В конец (End)"));
    playRow->addSpacing(16);
    playRow->addWidget(new QLabel(tr("Скорость"), this));
    SliderSpeed_ = new QSlider(Qt::Horizontal, this);
    SliderSpeed_->setObjectName(QStringLiteral("SliderSpeed"));
    SliderSpeed_->setRange(0, 100);
    SliderSpeed_->setValue(40);
    SliderSpeed_->setFocusPolicy(Qt::NoFocus);
    SliderSpeed_->setMinimumWidth(160);
    playRow->addWidget(SliderSpeed_, 1);
    LabelSpeed_ = new QLabel(this);
    LabelSpeed_->setObjectName(QStringLiteral("LabelSpeed"));
    LabelSpeed_->setMinimumWidth(fontMetrics().horizontalAdvance(tr("%n вызовов/с", nullptr, 8888)));
    playRow->addWidget(LabelSpeed_);
    ButtonNewData_->setFocusPolicy(Qt::NoFocus);
    ButtonSavePicture_->setFocusPolicy(Qt::NoFocus);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, Margin);
    column->setSpacing(6);
    column->addWidget(Frame_, 1);
    auto* controls = new QVBoxLayout;
    controls->setContentsMargins(Margin, 0, Margin, 0);
    controls->addLayout(playRow);
    controls->addLayout(dataRow);
    column->addLayout(controls);

    connect(ButtonNewData_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::MakeData));
    connect(ButtonSavePicture_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::SavePictureClick));
    connect(ButtonStart_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::ToStart));
    connect(ButtonPreviousPass_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::PreviousPass));
    connect(ButtonBack_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::StepBack));
    connect(ButtonPlay_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::TogglePlay));
    connect(ButtonForward_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::StepForward));
    connect(ButtonNextPass_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::NextPass));
    connect(ButtonEnd_, &QPushButton::clicked, this, Guarded(this, &TSortStepWindow::ToEnd));
    connect(SliderSpeed_, &QSlider::valueChanged, this, Guarded(this, &TSortStepWindow::ApplySpeed));
    // After a number is typed into the box, the keys go back to the replay.
    connect(SpinValues_, &QSpinBox::editingFinished, View_, [this] { View_->setFocus(); });
}

void TSortStepWindow::Open() {
    const bool worst = Hooks_.WorstData && Hooks_.WorstData();
    const TMethodChoice choice = Hooks_.Choice ? Hooks_.Choice() : TMethodChoice();
    if (!HasRecord() || !(choice == MadeChoice_) || worst != MadeWorst_) {
        MakeData();
    }
    show();
    raise();
    activateWindow();
}

QString TSortStepWindow::Folder() const { return QFile::decodeName(Folder_.Path().c_str()); }

void TSortStepWindow::MakeData() {
    Pause();
    if (Folder_.Path().empty()) {
        kelvaro::TTempFolder folder = kelvaro::MachineSystem().MakeTempFolder("kelvaro-");
        if (folder.Path().empty()) {
            throw std::runtime_error(
                tr("Не удалось создать временную папку: %1").arg(SystemErrorMessage(folder.ErrorNumber())).toStdString());
        }
        Folder_ = std::move(folder);
    }
    const std::string& folder = Folder_.Path();
    kelvaro::TFileStream data(folder + "/" + kelvaro::DataFileName);
    const int n = SpinValues_->value();
    TMethodChoice choice = Hooks_.Choice ? Hooks_.Choice() : TMethodChoice();
    const bool worst = Hooks_.WorstData && Hooks_.WorstData();
    MadeChoice_ = choice;
    MadeWorst_ = worst;
    // A memory that holds every value makes one run and no merge: a quarter of them
    // shows the runs being merged.
    QuarterMemory_ = choice.Method.UsesMemory() && choice.Method.Memory >= n;
    if (QuarterMemory_) {
        choice.Method.Memory = std::max(2, n / 4);
    }
    // The replay is of one thread's calls, in the order they are made: a method of more
    // threads is recorded on one, as the status says.
    OneThread_ = choice.Method.Threads > 1;
    choice.Method.Threads = 1;
    // The worst case overrides the data chosen (TestShape); the title then names the
    // method alone.
    const kelvaro::TDataShape shape = TestShape(choice.Shape, worst);
    std::optional<std::uint32_t> seed;
    if (worst) {
        choice.Shape = kelvaro::TDataShape::Random;
        choice.SeedFromClock = true;
    } else if (const auto number = choice.FillNumber()) {
        seed = kelvaro::TestSeed(*number, 1);  // the values of a run's first test of n values
    }
    kelvaro::FillData(data, n, shape, 1, nullptr, seed);
    Record_ = kelvaro::RecordSort(data, folder, choice.Method);
    View_->SetRecord(*Record_);
    // Many temp files: taller, so that each row keeps bars one can read, as far as a
    // 1024 x 768 screen and the screen shown on allow (more rows scroll); the window
    // never shrinks for fewer.
    const int rows = Record_->Files() + (choice.Method.UsesMemory() ? 1 : 0);
    if (rows > 3) {
        int wanted = std::min(600 + (rows - 3) * 36, MostGrownHeight);
        if (const QScreen* shown = screen()) {
            wanted = std::min(wanted, shown->availableGeometry().height() - 60);
        }
        if (height() < wanted) {
            resize(width(), wanted);
        }
    }
    const QString method = MethodTitle(choice);
    setWindowTitle(method.isEmpty() ? tr("Ход сортировки") : tr("Ход сортировки — %1").arg(method));
    Step_ = 0;
    ApplySpeed();
    ShowStep();
    View_->setFocus();
}

void TSortStepWindow::SetStep(std::int64_t step) {
    const std::int64_t last = HasRecord() ? Record_->Steps() : 0;
    Step_ = std::clamp<std::int64_t>(step, 0, last);
    ShowStep();
}

void TSortStepWindow::NextPass() {
    if (!HasRecord()) {
        return;
    }
    for (std::int32_t pass = 1; pass <= Record_->Passes(); ++pass) {
        if (Record_->PassStart(pass) > Step_) {
            SetStep(Record_->PassStart(pass));
            return;
        }
    }
    ToEnd();
}

void TSortStepWindow::PreviousPass() {
    if (!HasRecord()) {
        return;
    }
    for (std::int32_t pass = Record_->Passes(); pass >= 1; --pass) {
        if (Record_->PassStart(pass) < Step_) {
            SetStep(Record_->PassStart(pass));
            return;
        }
    }
    ToStart();
}

void TSortStepWindow::ToEnd() { SetStep(HasRecord() ? Record_->Steps() : 0); }

double TSortStepWindow::CallsPerSecond() const {
    const double fastest = std::max(1.0, HasRecord() ? double(Record_->Steps()) / 2 : 1.0);
    return std::pow(fastest, double(SliderSpeed_->value()) / SliderSpeed_->maximum());
}

void TSortStepWindow::ApplySpeed() {
    // Up to 60 ticks a second, each moving as many steps as the speed asks for.
    const double rate = CallsPerSecond();
    const double interval = std::max(1000.0 / 60, 1000.0 / rate);
    Stride_ = std::max<std::int64_t>(1, std::llround(rate * interval / 1000));
    Timer_.setInterval(int(std::lround(interval)));
    // With the language's decimal separator, as the program writes its other fractions.
    // A fraction takes the noun's form for a part ("3,0 вызова/с"), a whole number the
    // form for its count.
    LabelSpeed_->setText(rate < 10 ? tr("%1 вызова/с").arg(DecimalComma(rate, 1))
                                   : tr("%n вызовов/с", nullptr, int(std::lround(rate))));
}

void TSortStepWindow::Play() {
    if (!HasRecord()) {
        return;
    }
    if (Step_ >= Record_->Steps()) {
        SetStep(0);
    }
    ApplySpeed();
    Timer_.start();
    ShowStep();
}

void TSortStepWindow::Pause() {
    Timer_.stop();
    ShowStep();
}

void TSortStepWindow::TogglePlay() {
    if (IsPlaying()) {
        Pause();
    } else {
        Play();
    }
}

void TSortStepWindow::PlayTick() {
    SetStep(Step_ + Stride_);
    if (!HasRecord() || Step_ >= Record_->Steps()) {
        Pause();
    }
}

void TSortStepWindow::ShowStep() {
    if (HasRecord()) {
        View_->SetStep(Step_);
        const QString status = StatusText(*Record_, View_->State(), QuarterMemory_);
        LabelStatus_->setText(OneThread_ ? status + tr(" · пошаговый показ идёт в одном потоке") : status);
        LabelOperation_->setText(OperationText(*Record_, View_->State()));
    } else {
        LabelStatus_->clear();
        LabelOperation_->clear();
    }
    ButtonPlay_->setIcon(style()->standardIcon(IsPlaying() ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

void TSortStepWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    std::function<void()> action;
    switch (modifiers == Qt::NoModifier ? event->key() : 0) {
    case Qt::Key_Space: action = [this] { TogglePlay(); }; break;
    case Qt::Key_Left: action = [this] { StepBack(); }; break;
    case Qt::Key_Right: action = [this] { StepForward(); }; break;
    case Qt::Key_PageUp: action = [this] { PreviousPass(); }; break;
    case Qt::Key_PageDown: action = [this] { NextPass(); }; break;
    case Qt::Key_Home: action = [this] { ToStart(); }; break;
    case Qt::Key_End: action = [this] { ToEnd(); }; break;
    default: QWidget::keyPressEvent(event); return;
    }
    RunGuarded(this, action);
}

QImage TSortStepWindow::FrameImage() const { return Frame_->grab().toImage(); }

QString TSortStepWindow::SaveFailText() { return tr("Не удалось сохранить картинку в файл"); }

void TSortStepWindow::SaveFrame(const QString& FileName) {
    if (Hooks_.RefuseTarget) {
        Hooks_.RefuseTarget(FileName, SaveFailText());
    }
    // The name's extension picks the format, one Qt writes; a name without one is PNG.
    const QByteArray suffix = QFileInfo(FileName).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && !QImageWriter::supportedImageFormats().contains(suffix)) {
        throw std::runtime_error(tr("%1 \"%2\": формат «%3» не поддерживается, выберите .png, .bmp или .jpg")
                                     .arg(SaveFailText(), QFileInfo(FileName).absoluteFilePath(),
                                          QString::fromLatin1(suffix))
                                     .toStdString());
    }
    SaveImage(FileName, FrameImage(), suffix.isEmpty() ? "png" : suffix.constData(), SaveFailText());
}

void TSortStepWindow::SavePictureClick() {
    Pause();
    // Made when used: a dialog kept open would watch its folder all along.
    TSaveDialog dialog(this, tr("PNG или BMP (*.png *.bmp)"), tr("Ход сортировки.png"));
    dialog.setObjectName(QStringLiteral("SavePictureDialog"));
    const QString file = dialog.ChosenFile();
    if (!file.isEmpty()) {
        SaveFrame(file);
    }
}

// The step-through window: one sort of a few values on files of its own, recorded call
// by call and replayed, so that a student watches the runs being dealt out and merged.
// The window makes the data and plays; its picture is TSortStepView (SortStepView.h),
// its words StatusText and OperationText (StepNarration.h).
#pragma once

#include "MethodNames.h"
#include "SortRecord.h"
#include "System.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

// What the window takes from the main window, read when data are made: whether the data
// are to be the worst case ("Худший вариант") and the method and data chosen (the
// default's when not given); and the refusal of a save target that is the program's
// data file, which throws its message.
struct TSortStepHooks {
    std::function<bool()> WorstData;
    std::function<TMethodChoice()> Choice;
    std::function<void(const QString& FileName, const QString& failText)> RefuseTarget;
};

class TSortStepView;

class TSortStepWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own beside parent (closed and destroyed with it), not modal.
    TSortStepWindow(QWidget* parent, TSortStepHooks hooks);

    // Shows the window, in front, making its data anew when it has none or when the
    // method, the data chosen or the worst-case box have changed since they were made.
    void Open();

    // "Новые данные": fills a data file in the window's own temporary folder with
    // "Значений" values (the worst case, or the data chosen, as the hooks say), sorts it
    // with the engine by the method chosen, recording every call, and shows the replay
    // from its start; the title names a method other than the default. A formation in
    // memory whose M would hold all the values (no merge to watch) sorts with M a quarter
    // of them (at least 2) instead, as the title and the status say; a method of more
    // than one thread sorts on one, as the status says.
    void MakeData();
    bool HasRecord() const { return Record_.has_value(); }
    const kelvaro::TSortRecord& Record() const { return *Record_; }
    // The window's own folder of the sort's files; empty before the first data.
    QString Folder() const;

    // The replay: the step shown (0 ... the record's steps), and the moves the keys make.
    std::int64_t Step() const { return Step_; }
    void SetStep(std::int64_t step);
    void StepForward() { SetStep(Step_ + 1); }
    void StepBack() { SetStep(Step_ - 1); }
    // To the first step of the next pass (the end after the last), and of the last pass
    // started before the step shown (the start before the first).
    void NextPass();
    void PreviousPass();
    void ToStart() { SetStep(0); }
    void ToEnd();
    // Play moves on at the speed set and pauses at the end; play at the end starts over.
    void Play();
    void Pause();
    void TogglePlay();
    bool IsPlaying() const { return Timer_.isActive(); }

    // The frame as it stands (the status, the operation and the rows).
    QImage FrameImage() const;
    // Writes the frame to FileName in the format its extension names (.png, .bmp, .jpg,
    // any Qt writes), PNG for a name without one; a name whose extension is no format Qt
    // writes is refused, and so is the program's data file; only over a regular file
    // (SaveWhole).
    void SaveFrame(const QString& FileName);

protected:
    // Space, Left, Right, PageUp, PageDown, Home and End, wherever the focus is in the
    // window but in the values' box.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Components, owned through Qt's parent ownership; tests find them by their object
    // names.
    QWidget* Frame_;  // what a saved picture shows
    QLabel* LabelStatus_;
    QLabel* LabelOperation_;
    TSortStepView* View_;
    QSpinBox* SpinValues_;
    QPushButton* ButtonNewData_;
    QPushButton* ButtonStart_;
    QPushButton* ButtonPreviousPass_;
    QPushButton* ButtonBack_;
    QPushButton* ButtonPlay_;
    QPushButton* ButtonForward_;
    QPushButton* ButtonNextPass_;
    QPushButton* ButtonEnd_;
    QSlider* SliderSpeed_;
    QLabel* LabelSpeed_;
    QPushButton* ButtonSavePicture_;

    void BuildControls();
    // The save button: the program's save dialog, then the frame.
    void SavePictureClick();
    // The start of the save's messages.
    static QString SaveFailText();
    // Calls a second the slider's position gives: 1 at the left, the whole sort in two
    // seconds at the right, evenly on a logarithmic scale between.
    double CallsPerSecond() const;
    // The step shown, again: the rows, the status and the operation, the play button.
    void ShowStep();
    // The play timer's interval and stride for the speed set.
    void ApplySpeed();
    void PlayTick();

    TSortStepHooks Hooks_;
    // What the record was made of: the choice and the worst-case box as the hooks told.
    TMethodChoice MadeChoice_;
    bool MadeWorst_ = false;
    bool QuarterMemory_ = false;  // M was lowered to a quarter of the values
    bool OneThread_ = false;      // the method's threads were lowered to one
    kelvaro::TTempFolder Folder_;  // none before the first data
    std::optional<kelvaro::TSortRecord> Record_;
    std::int64_t Step_ = 0;
    std::int64_t Stride_ = 1;  // steps a tick of play moves
    QTimer Timer_;
};

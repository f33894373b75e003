// Scratch: screenshots of the step window (not committed).
#include "ProgramTranslation.h"
#include "SortStepWindow.h"
#include "SortStepView.h"
#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace kelvaro::test {
// Builds a polyphase step window on 21 worst-case values and a balanced eight-way window on 256
// values. Saves PNG screenshots at chosen steps and prints each window's frame size; it asserts
// nothing.
TEST(Shot, Polyphase21) {
    TProgramTranslation ru("ru");
    TSortStepHooks hooks;
    hooks.WorstData = [] { return true; };
    TMethodChoice choice;
    choice.Method.Scheme = TMergeScheme::Polyphase;
    hooks.Choice = [choice] { return choice; };
    TSortStepWindow window(nullptr, hooks);
    window.Open();
    window.findChild<QSpinBox*>("SpinValues")->setValue(21);
    window.findChild<QPushButton*>("ButtonNewData")->click();
    // Lets queued events run after the new data is made, before any step is set.
    QTest::qWait(50);
    window.SetStep(14);
    window.grab().save("/tmp/trace_shots/polyphase21-distribution.png");
    // Steps are taken from the record's own pass bounds (five steps into pass 2, then the end of
    // pass 1), so the shots follow the data rather than fixed numbers.
    window.SetStep(window.Record().PassStart(2) + 5);
    window.grab().save("/tmp/trace_shots/polyphase21-merge.png");
    window.SetStep(window.Record().PassEnd(1));
    window.grab().save("/tmp/trace_shots/polyphase21-phase-end.png");
    printf("size %d x %d\n", window.frameGeometry().width(), window.frameGeometry().height());
    TMethodChoice b;
    b.Method.Scheme = TMergeScheme::Balanced;
    b.Method.Ways = 8;
    // Fresh hooks for the second window, with no WorstData set, unlike the first.
    TSortStepHooks h2;
    h2.Choice = [b] { return b; };
    TSortStepWindow w2(nullptr, h2);
    w2.Open();
    w2.findChild<QSpinBox*>("SpinValues")->setValue(256);
    w2.findChild<QPushButton*>("ButtonNewData")->click();
    QTest::qWait(50);
    w2.SetStep(w2.Record().PassEnd(1) - 100);
    w2.grab().save("/tmp/trace_shots/balanced8-256.png");
    printf("balanced size %d x %d\n", w2.frameGeometry().width(), w2.frameGeometry().height());
}
}  // namespace kelvaro::test

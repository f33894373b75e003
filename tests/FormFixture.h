// A window in a fresh temp directory, with its error messages collected instead of
// shown in a modal box.
#pragma once

#include "ChartFixture.h"
#include "ErrorBoundary.h"
#include "FormParts.h"
#include "MethodChoice.h"
#include "SortFixture.h"
#include "TestSupport.h"
#include "UnitMain.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRect>
#include <QTest>
#include <QStringList>
#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace kelvaro::test {

// A choice of a method of ways, formation runs, M = memory and a block of block values,
// on data of shape, seeded from the clock.
inline TMethodChoice Choice(int ways, TInitialRuns runs = TInitialRuns::Straight, std::int32_t memory = 1024,
                            std::int32_t block = 1, TDataShape shape = TDataShape::Random) {
    TMethodChoice choice;
    choice.Method = Method(ways, runs, memory, block);
    choice.Shape = shape;
    return choice;
}

// Clicks the start button and returns once the run it starts has ended (at once when
// the click is refused).
inline void RunToEnd(TFormKelvaro& form) {
    Ui(form).ButtoStartTest->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.IsRunning(); }, 600000)) << "the run never ended";
}

class FormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetErrorPresenter([this](QWidget*, const QString& message) { Messages << message; });
    }
    void TearDown() override {
        Form.reset();
        SetErrorPresenter({});
    }
    TFormKelvaro& CreateForm() {
        Form = std::make_unique<TFormKelvaro>();
        return *Form;
    }
    // The same, shown on the screen.
    TFormKelvaro& CreateShownForm() {
        CreateForm().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        return *Form;
    }
    // The window's runs from now on see free bytes on the disk, as free gives them.
    void SetFreeSpace(std::function<kelvaro::TFreeSpace(const std::string& path)> free) {
        Machine.Free = std::move(free);
        UseGivenMachine();
    }
    // The window's runs from now on see bytes of memory that can be had.
    void SetFreeMemory(std::int64_t bytes) {
        Machine.Memory = [bytes] { return bytes; };
        UseGivenMachine();
    }
    // The window's runs from now on report their progress at most once an interval.
    void SetProgressInterval(std::chrono::steady_clock::duration interval) {
        TRunOptions options = Form->RunOptions();
        options.Progress.Interval = interval;
        Form->SetRunOptions(options);
    }
    QStringList LogLines() const {
        const QString text = Ui(*Form).MemoData->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    TTempDir Dir;
    QStringList Messages;
    TGivenSystem Machine;  // before the window, which asks it until it goes
    std::unique_ptr<TFormKelvaro> Form;

private:
    void UseGivenMachine() {
        TRunOptions options = Form->RunOptions();
        options.System = &Machine;
        Form->SetRunOptions(options);
    }
};

}  // namespace kelvaro::test

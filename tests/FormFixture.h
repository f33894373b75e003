// A window in a fresh temp directory, with its error messages collected instead of
// shown in a modal box.
#pragma once

#include "ChartFixture.h"
#include "ErrorBoundary.h"
#include "FormParts.h"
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
    // The window's runs from now on see free bytes on the disk, as probe gives them.
    void SetFreeSpace(TFreeSpaceProbe probe) {
        TRunOptions options = Form->RunOptions();
        options.FreeSpaceProbe = std::move(probe);
        Form->SetRunOptions(options);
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
    std::unique_ptr<TFormKelvaro> Form;
};

}  // namespace kelvaro::test

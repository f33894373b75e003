// The error boundary: whatever a handler throws ends as one message for the user, and
// nothing reaches Qt.
#include "ErrorBoundary.h"

#include "Errors.h"
#include "ProgramTranslation.h"
#include "SaveWhole.h"
#include "SystemErrors.h"
#include "TestSupport.h"

#include <QDir>
#include <QSlider>
#include <QSpinBox>
#include <QStringList>
#include <cerrno>
#include <gtest/gtest.h>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

class ErrorBoundaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetErrorPresenter([this](QWidget* parent, const QString& message) {
            Parents.push_back(parent);
            Messages << message;
        });
    }
    void TearDown() override { SetErrorPresenter({}); }

    QStringList Messages;
    std::vector<QWidget*> Parents;
};

// A widget with a handler that fails with the value it is given.
struct TFailing : QWidget {
    void Fail(int value) { throw std::runtime_error("отказ " + std::to_string(value)); }
};

TEST_F(ErrorBoundaryTest, WhatAHandlerThrowsIsShownOnce) {
    QWidget parent;
    const struct {
        const char* name;
        std::function<void()> handler;
        QStringList shown;
    } cases[] = {
        {"nothing thrown", [] {}, {}},
        {"a std::exception", [] { throw std::runtime_error("Файл не найден"); }, {QStringLiteral("Файл не найден")}},
        {"no memory", [] { throw std::bad_alloc(); }, {QStringLiteral("Недостаточно памяти для выполнения операции")}},
        {"no std::exception", [] { throw 42; }, {QStringLiteral("Неизвестная ошибка")}},
    };
    for (const auto& c : cases) {
        Messages.clear();
        Parents.clear();
        RunGuarded(&parent, c.handler);
        EXPECT_EQ(Messages, c.shown) << c.name;
        EXPECT_EQ(Parents, std::vector<QWidget*>(std::size_t(c.shown.size()), &parent)) << c.name;
    }
}

// Guarded slots get the signal's arguments; a failure is shown over the parent given.
TEST_F(ErrorBoundaryTest, GuardedSlotsTakeTheSignalsArguments) {
    QWidget parent;
    QSlider slider;
    QSpinBox spin;
    TFailing failing;
    QObject::connect(&slider, &QSlider::valueChanged, &spin, Guarded(&parent, &spin, &QSpinBox::setValue));
    QObject::connect(&slider, &QSlider::valueChanged, &failing, Guarded(&failing, &TFailing::Fail));
    int calls = 0;
    QObject::connect(&slider, &QSlider::sliderReleased, &parent, Guarded(&parent, [&] { ++calls; }));
    slider.setValue(7);
    EXPECT_EQ(spin.value(), 7);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("отказ 7")});
    EXPECT_EQ(Parents, std::vector<QWidget*>{&failing});
    emit slider.sliderReleased();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Messages.size(), 1);
}

// The system's reasons read in the program's language on every path, the sort's (an
// engine's file error) and the saves' (a write, and Qt's own open of the file) alike:
// Russian by default, the C library's English text in the English window.
TEST_F(ErrorBoundaryTest, SystemReasonsSpeakTheProgramsLanguage) {
    const struct {
        int Error;
        const char* Russian;
        const char* English;
    } cases[] = {{ENOSPC, "На устройстве не осталось свободного места", "No space left on device"},
                 {EROFS, "Файловая система доступна только для чтения", "Read-only file system"},
                 {EINVAL, "Недопустимый аргумент", "Invalid argument"},
                 {EPERM, "Операция не позволена", "Operation not permitted"},
                 {EISDIR, "Это каталог", "Is a directory"},
                 {EFBIG, "Файл слишком велик", "File too large"},
                 {EACCES, "Отказано в доступе", "Permission denied"}};
    const kelvaro::test::TTempDir dir;
    const QString missing = QDir(QString::fromStdString(dir.Path())).absoluteFilePath(QStringLiteral("no folder/x.csv"));
    const auto saveReason = [&] {
        try {
            SaveWhole(missing, "bytes", QStringLiteral("Не удалось сохранить"));
        } catch (const std::runtime_error& error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    };
    for (const bool english : {false, true}) {
        std::optional<kelvaro::test::TProgramTranslation> translation;
        if (english) {
            translation.emplace("en");
        }
        for (const auto& c : cases) {
            const QString reason = QString::fromUtf8(english ? c.English : c.Russian);
            EXPECT_EQ(SystemErrorMessage(c.Error), reason) << c.English;
            const QString message =
                ErrorMessage(std::make_exception_ptr(kelvaro::EFileError(kelvaro::TFileOp::Write, "/data/f", c.Error)));
            EXPECT_TRUE(message.endsWith(QStringLiteral("\"/data/f\": ") + reason)) << message.toStdString();
        }
        EXPECT_EQ(saveReason(), QStringLiteral("Не удалось сохранить \"%1\": %2")
                                    .arg(missing, english ? QStringLiteral("No such file or directory")
                                                          : QStringLiteral("Нет такого файла или каталога")));
    }
    // An error the program has no text of its own for is the C library's.
    EXPECT_EQ(SystemErrorMessage(9999), QStringLiteral("Unknown error 9999"));
    // A text of Qt's own that is no system error stays as Qt gives it.
    EXPECT_EQ(FileErrorString(QStringLiteral("Filename refers to a directory")),
              QStringLiteral("Filename refers to a directory"));
}

}  // namespace

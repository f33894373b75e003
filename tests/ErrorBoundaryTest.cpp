// The error boundary: whatever a handler throws ends as one message for the user, and
// nothing reaches Qt.
#include "ErrorBoundary.h"

#include <QSlider>
#include <QSpinBox>
#include <QStringList>
#include <gtest/gtest.h>
#include <functional>
#include <new>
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

}  // namespace

#include "ErrorBoundary.h"

#include <QMessageBox>
#include <new>

namespace {

TErrorPresenter& Presenter() {
    static TErrorPresenter presenter;
    return presenter;
}

}  // namespace

void SetErrorPresenter(TErrorPresenter presenter) { Presenter() = std::move(presenter); }

void ShowError(QWidget* parent, const QString& message) noexcept {
    try {
        if (Presenter()) {
            Presenter()(parent, message);
        } else {
            QMessageBox::critical(parent, QStringLiteral("Ошибка"), message);
        }
    } catch (...) {
        // Nothing more can be shown; the program goes on.
    }
}

QString ErrorMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Недостаточно памяти для выполнения операции");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}

void RunGuarded(QWidget* parent, const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (...) {
        QString message;
        try {
            message = ErrorMessage(std::current_exception());
        } catch (...) {  // no memory left even for the message's text
        }
        ShowError(parent, message);
    }
}

#include "ErrorBoundary.h"

#include "Errors.h"
#include "SystemErrors.h"
#include "Texts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <new>

namespace {

TErrorPresenter& Presenter() {
    static TErrorPresenter presenter;
    return presenter;
}

// A marked text of the engine in the user's language, as UTF-8 for FillText.
std::string EngineText(const char* text) {
    return QCoreApplication::translate(kelvaro::TextContext, text).toStdString();
}

}  // namespace

void SetErrorPresenter(TErrorPresenter presenter) { Presenter() = std::move(presenter); }

void ShowError(QWidget* parent, const QString& message) noexcept {
    try {
        if (Presenter()) {
            Presenter()(parent, message);
        } else {
            QMessageBox::critical(parent, QCoreApplication::translate("ErrorBoundary", "Ошибка"), message);
        }
    } catch (...) {
        // Nothing more can be shown; the program goes on.
    }
}

QString ErrorMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return QCoreApplication::translate("ErrorBoundary", "Недостаточно памяти для выполнения операции");
    } catch (const kelvaro::EFileError& e) {
        // The engine's message again, from its parts, in the user's language, the
        // system's reason included.
        const char* own = kelvaro::FileErrorOwnReason(e.Operation(), e.Error());
        const std::string reason = own != nullptr ? EngineText(own)
                                   : e.Error() != 0 ? SystemErrorMessage(e.Error()).toStdString()
                                                    : std::string();
        const std::string format = EngineText(kelvaro::FileErrorFormat(e.Operation()));
        return QString::fromStdString(kelvaro::FillText(format, {e.Path(), reason}));
    } catch (const kelvaro::ETextError& e) {
        return QString::fromStdString(kelvaro::FillText(EngineText(e.Format()), e.Args()));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QCoreApplication::translate("ErrorBoundary", "Неизвестная ошибка");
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

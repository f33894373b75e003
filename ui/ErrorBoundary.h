// Where the program's exceptions end: every event handler runs inside RunGuarded, and
// whatever it throws is shown to the user, never let into Qt.
#pragma once

#include <QString>
#include <QWidget>
#include <exception>
#include <functional>

// Shows an error message to the user; the default is a modal message box over parent.
using TErrorPresenter = std::function<void(QWidget* parent, const QString& message)>;

// Replaces the presenter (tests watch the messages without a modal box); an empty
// function brings the message box back.
void SetErrorPresenter(TErrorPresenter presenter);

// Shows message through the current presenter; never throws.
void ShowError(QWidget* parent, const QString& message) noexcept;

// The message for the user of whatever was thrown: its what(), or a text of its own
// for a lack of memory and for what is no std::exception.
QString ErrorMessage(const std::exception_ptr& error);

// Runs one event handler. Any exception it raises ends the handler there and its
// message is shown; the program goes on. Nothing escapes into Qt.
void RunGuarded(QWidget* parent, const std::function<void()>& handler) noexcept;

// A slot for connect: calls object's method with the signal's arguments inside
// RunGuarded, its messages shown over parent.
template <class Object, class... Args>
auto Guarded(QWidget* parent, Object* object, void (Object::*method)(Args...)) {
    return [parent, object, method](Args... args) { RunGuarded(parent, [&] { (object->*method)(args...); }); };
}

// The same for handler, which takes no arguments.
inline auto Guarded(QWidget* parent, std::function<void()> handler) {
    return [parent, handler = std::move(handler)] { RunGuarded(parent, handler); };
}

// The same for a method of the widget that shows the messages.
template <class Widget, class... Args>
auto Guarded(Widget* widget, void (Widget::*method)(Args...)) {
    return Guarded(widget, widget, method);
}

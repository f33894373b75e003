// Small widgets and helpers the window is built from.
#pragma once

#include <QAbstractSpinBox>
#include <QFrame>
#include <QIcon>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <initializer_list>

// An integer spin box without bounds. Its value is its text read as a decimal integer
// (any signed 32-bit value), or 0 when the text is no valid integer, empty included.
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent);

    std::int32_t Value() const;
    void SetValue(std::int32_t value);
    QString Text() const;
    void SetText(const QString& text);

    // The value of a text: a decimal integer with an optional sign, else 0.
    static std::int32_t ParseValue(const QString& text);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
};

// A raised panel with a one-pixel bevel, as the window's strips are.
class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent);
};

// Shows an error message to the user; the default is a modal message box over parent.
using TErrorPresenter = std::function<void(QWidget* parent, const QString& message)>;

// Replaces the presenter (tests watch the messages without a modal box); an empty
// function brings the message box back.
void SetErrorPresenter(TErrorPresenter presenter);

// Shows message through the current presenter; never throws.
void ShowError(QWidget* parent, const QString& message) noexcept;

// Runs one event handler. Any exception it raises ends the handler there and its
// message is shown; the program goes on. Nothing escapes into Qt.
void RunGuarded(QWidget* parent, const std::function<void()>& handler) noexcept;

// Writes bytes to path whole or not at all: into a temp file beside it, by plain
// system calls (so a failed write gives the system's own reason), then renamed over
// any regular file of that name (or the one a symlink there leads to). A named pipe,
// socket or device node at the path is refused without being opened, and so is a file
// that another process holds locked (flock), such as another copy's data file.
// Throws std::runtime_error "<failText> \"<full path>\": <reason>".
void SaveWhole(const QString& path, const QByteArray& bytes, const QString& failText);

// A number as the program writes it for a reader: decimals fixed, a decimal comma, no
// group separators ("763,5").
QString DecimalComma(double value, int decimals);

// An icon drawn from an SVG resource at each of sizes (in pixels, square).
QIcon SvgIcon(const QString& resource, std::initializer_list<int> sizes);

// The 24 x 24 glyph of the export button: a picture with a diskette.
QIcon SaveChartGlyph();

// The program's icon, for its window and task bar.
QIcon ApplicationIcon();

// The program's id: the name of its desktop entry and of its icon.
inline constexpr const char* ApplicationId = "org.kelvaro.Kelvaro";

// The window's font: Tahoma 8 pt (11 pixels) where it exists, else a sans serif font
// with Cyrillic letters at the same pixel size.
QFont WindowFont();

/*
 * Implements the window's small widgets and helpers: an unbounded integer spin box whose value is
 * read back from its line edit's text, a raised panel, and the error path. RunGuarded catches a
 * handler's exceptions and Present passes their message to a replaceable presenter or to a message
 * box. The file also paints the export button's glyph and picks the window font.
 */
#include "Controls.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <exception>
#include <new>

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) { SetValue(0); }

// The whole trimmed text must be digits with an optional sign. It is read as 64 bits, then
// range-checked: "+5" gives 5, "12a" gives 0, "3000000000" gives 0.
std::int32_t TSpinEdit::ParseValue(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch()) {
        return 0;
    }
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok, 10);
    return ok && value >= INT_MIN && value <= INT_MAX ? std::int32_t(value) : 0;
}

std::int32_t TSpinEdit::Value() const { return ParseValue(Text()); }
void TSpinEdit::SetValue(std::int32_t value) { SetText(QString::number(value)); }
QString TSpinEdit::Text() const { return lineEdit()->text(); }
void TSpinEdit::SetText(const QString& text) { lineEdit()->setText(text); }

QValidator::State TSpinEdit::validate(QString& input, int&) const {
    // Digits with an optional sign may be typed, as long as they stay a signed 32-bit
    // value: a keystroke or a paste that would leave that range is refused, so the
    // value is always the number shown. A lone sign or an empty text reads as 0.
    static const QRegularExpression allowed(QStringLiteral("^\\s*[+-]?([0-9]*)\\s*$"));
    const QRegularExpressionMatch match = allowed.match(input);
    if (!match.hasMatch()) {
        return QValidator::Invalid;
    }
    const QString digits = match.captured(1);
    if (digits.isEmpty()) {
        return QValidator::Acceptable;
    }
    bool ok = false;
    // The sign is included, so "-2147483648" is accepted. A digit run too long even for 64 bits
    // fails ok and is refused.
    const qlonglong value = input.trimmed().toLongLong(&ok, 10);
    return ok && value >= INT_MIN && value <= INT_MAX ? QValidator::Acceptable : QValidator::Invalid;
}

// Widened to long long so that INT_MAX + 1 cannot overflow; the clamp keeps the value at the limit
// instead.
void TSpinEdit::stepBy(int steps) {
    const long long next = static_cast<long long>(Value()) + steps;
    SetValue(std::int32_t(std::clamp<long long>(next, INT_MIN, INT_MAX)));
    // Keeps the text selected after a step, so typing replaces it.
    selectAll();
}

// Both directions stay enabled even at the limits, where stepBy clamps.
QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const { return StepUpEnabled | StepDownEnabled; }

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

namespace {

// A function-local static, empty until SetErrorPresenter is called.
TErrorPresenter& Presenter() {
    static TErrorPresenter presenter;
    return presenter;
}

// A presenter that throws is swallowed here, which keeps the noexcept promise.
void Present(QWidget* parent, const QString& message) noexcept {
    try {
        // An empty std::function means the default message box.
        if (Presenter()) {
            Presenter()(parent, message);
        } else {
            QMessageBox::critical(parent, QStringLiteral("Ошибка"), message);
        }
    } catch (...) {
        // Nothing more can be shown; the program goes on.
    }
}

}  // namespace

void SetErrorPresenter(TErrorPresenter presenter) { Presenter() = std::move(presenter); }

// std::bad_alloc is caught before std::exception, from which it derives, so a lack of memory shows
// its own message instead of what().
void RunGuarded(QWidget* parent, const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::bad_alloc&) {
        Present(parent, QStringLiteral("Недостаточно памяти для выполнения операции"));
    } catch (const std::exception& error) {
        // what() is read as UTF-8.
        Present(parent, QString::fromUtf8(error.what()));
    } catch (...) {
        Present(parent, QStringLiteral("Неизвестная ошибка"));
    }
}

QIcon SaveChartGlyph() {
    // Antialiasing is off so that the glyph's edges fall on whole pixels.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The picture: a framed landscape with a sun and two hills.
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(160, 210, 255));
    p.drawRect(1, 1, 17, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 0));
    p.drawEllipse(12, 3, 4, 4);
    p.setBrush(QColor(40, 150, 40));
    QPainterPath hills;
    hills.moveTo(2, 15);
    hills.lineTo(7, 7);
    hills.lineTo(11, 12);
    hills.lineTo(14, 9);
    hills.lineTo(18, 15);
    hills.closeSubpath();
    p.drawPath(hills);
    // The diskette, over the lower right corner.
    p.setPen(QColor(20, 20, 60));
    p.setBrush(QColor(40, 60, 160));
    // Drawn after the landscape, so the diskette covers its lower right corner.
    p.drawRect(11, 10, 12, 13);
    p.setBrush(QColor(230, 230, 230));
    p.drawRect(13, 10, 8, 4);  // the shutter
    p.setBrush(Qt::white);
    p.drawRect(13, 17, 8, 5);  // the label
    p.setPen(QColor(40, 60, 160));
    // A stroke on the shutter, in the diskette's body colour.
    p.drawLine(18, 11, 18, 13);
    p.end();
    return QIcon(pixmap);
}

QFont WindowFont() {
    QFont font;
    // Tahoma is used only if the font database lists it; otherwise the fallback families are tried
    // in order.
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        font.setFamily(QStringLiteral("Tahoma"));
    } else {
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")});
        font.setStyleHint(QFont::SansSerif);
    }
    // A pixel size, not a point size, so the font keeps its 11 pixels at any screen resolution.
    font.setPixelSize(11);
    return font;
}

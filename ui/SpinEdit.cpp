#include "SpinEdit.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
#include <climits>

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) { SetValue(0); }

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

std::int32_t TSpinEdit::Value() const { return ParseValue(text()); }
void TSpinEdit::SetValue(std::int32_t value) { SetText(QString::number(value)); }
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
    const qlonglong value = input.trimmed().toLongLong(&ok, 10);
    return ok && value >= INT_MIN && value <= INT_MAX ? QValidator::Acceptable : QValidator::Invalid;
}

void TSpinEdit::stepBy(int steps) {
    const long long next = static_cast<long long>(Value()) + steps;
    SetValue(std::int32_t(std::clamp<long long>(next, INT_MIN, INT_MAX)));
    selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const { return StepUpEnabled | StepDownEnabled; }

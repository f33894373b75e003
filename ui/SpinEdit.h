// The window's integer spin box.
#pragma once

#include <QAbstractSpinBox>
#include <QString>
#include <cstdint>

// An integer spin box without bounds. Its value is its text (QAbstractSpinBox::text)
// read as a decimal integer (any signed 32-bit value), or 0 when the text is no valid
// integer, empty included.
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent);

    std::int32_t Value() const;
    void SetValue(std::int32_t value);
    // Replaces the text as it stands, whatever it reads as.
    void SetText(const QString& text);

    // The value of a text: a decimal integer with an optional sign, else 0.
    static std::int32_t ParseValue(const QString& text);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
};

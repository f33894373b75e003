// The progress bar of a run: its text and a chunk that shows from the first per mille.
#pragma once

#include <QProgressBar>
#include <QString>
#include <optional>

// "Тест 1 из 2 · 7 %", and once an estimate can be made "… · осталось ≈ 1 мин". The
// share is whole per cent from 1 % up, a tenth below ("0,4 %"), and "< 0,1 %" for
// less; the time left in seconds, minutes, hours or days ("≈ 40 с", "≈ 3 ч",
// "≈ 12 сут"), or "больше года".
QString ProgressText(int test, int tests, double share, std::optional<double> secondsLeft);

// A progress bar whose chunk is drawn at least a few pixels wide as soon as its value
// is above the minimum: the program's style draws none for a share below a pixel or
// two, so a long run looked as if nothing moved.
class TProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit TProgressBar(QWidget* parent);
};

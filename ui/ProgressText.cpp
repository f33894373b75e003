/*
 * Builds a run's progress line and its bar. ProgressText joins the test number, the share and,
 * when an estimate is given and is not negative, the time left. TProgressBar installs a proxy
 * style that widens the drawn chunk to MinimumChunk pixels once the value passes the minimum.
 */
#include "ProgressText.h"

#include "NumberText.h"

#include <QCoreApplication>
#include <QProxyStyle>
#include <QStyleOptionProgressBar>
#include <cmath>

namespace {

QString ShareText(double share) {
    const double percent = share * 100;
    // Shares are floored, not rounded, so 99.9 % reads "99 %". Example: share 0.00456 is 0.456 %,
    // floored to a tenth as "0,4 %".
    if (percent >= 1) {
        return QString::number(std::floor(percent)) + QStringLiteral(" %");
    }
    if (percent >= 0.1) {
        return DecimalComma(std::floor(percent * 10) / 10, 1) + QStringLiteral(" %");
    }
    return percent > 0 ? QStringLiteral("< ") + DecimalComma(0.1, 1) + QStringLiteral(" %") : QStringLiteral("0 %");
}

QString TimeLeftText(double seconds) {
    const struct {
        double limit, unit;
        const char* name;
    } scales[] = {{60, 1, QT_TRANSLATE_NOOP("ProgressText", "с")},
                  {3600, 60, QT_TRANSLATE_NOOP("ProgressText", "мин")},
                  {48 * 3600, 3600, QT_TRANSLATE_NOOP("ProgressText", "ч")},
                  {365 * 86400.0, 86400, QT_TRANSLATE_NOOP("ProgressText", "сут")}};
    for (const auto& scale : scales) {
        // A scale holds until its rounded value would reach the next one. Example: 59.7 s fails
        // 59.7 < 59.5 and moves to minutes as "≈ 1 мин".
        if (seconds < scale.limit - scale.unit / 2) {
            return QCoreApplication::translate("ProgressText", "осталось ≈ %1 %2")
                .arg(std::max(1.0, std::round(seconds / scale.unit)))
                .arg(QCoreApplication::translate("ProgressText", scale.name));
        }
    }
    return QCoreApplication::translate("ProgressText", "осталось больше года");
}

// Draws the bar as the application's style does, with the chunk at least MinimumChunk
// pixels wide once the value is above the minimum.
class TVisibleChunkStyle : public QProxyStyle {
public:
    static constexpr int MinimumChunk = 3;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
        // Other elements, a missing bar option, an empty range or a zero-width rect go to the base
        // style unchanged.
        if (element != CE_ProgressBarContents || bar == nullptr || bar->progress <= bar->minimum ||
            bar->maximum <= bar->minimum || bar->rect.width() <= 0) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionProgressBar shown(*bar);
        const double span = double(bar->maximum) - bar->minimum;
        // least is the value whose chunk spans MinimumChunk pixels. Example: a range of 0..1000 on
        // a 300-pixel bar gives ceil(3000/300)=10, so progress 1 is drawn as 10.
        const int least = bar->minimum + int(std::ceil(span * MinimumChunk / bar->rect.width()));
        shown.progress = std::min(bar->maximum, std::max(bar->progress, least));
        QProxyStyle::drawControl(element, &shown, painter, widget);
    }
};

}  // namespace

QString ProgressText(int test, int tests, double share, std::optional<double> secondsLeft) {
    QString text =
        QCoreApplication::translate("ProgressText", "Тест %1 из %2 · %3").arg(test).arg(tests).arg(ShareText(share));
    if (secondsLeft && *secondsLeft >= 0) {
        text += QStringLiteral(" · ") + TimeLeftText(*secondsLeft);
    }
    return text;
}

TProgressBar::TProgressBar(QWidget* parent) : QProgressBar(parent) {
    auto* style = new TVisibleChunkStyle;
    // The parent ties the style's life to the bar, since setStyle doesn't take ownership.
    style->setParent(this);
    setStyle(style);
}

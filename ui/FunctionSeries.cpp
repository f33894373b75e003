#include "FunctionSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>

TFunctionSeries::TFunctionSeries(QCPAxis* keyAxis, QCPAxis* valueAxis, const QString& title, const QColor& color,
                                 TFunction function, TChanged changed)
    : QCPAbstractPlottable(keyAxis, valueAxis), Function_(std::move(function)), Changed_(std::move(changed)) {
    setName(title);
    setPen(QPen(color));
}

void TFunctionSeries::Clear() {
    Count_ = 0;
    Increment_ = 1;
    if (Changed_) {
        Changed_();
    }
}

void TFunctionSeries::SetFunction(TFunction function) {
    Function_ = std::move(function);
    if (Changed_) {
        Changed_();
    }
}

void TFunctionSeries::SetDomain(std::int64_t last, std::int64_t increment) {
    Increment_ = std::max<std::int64_t>(1, increment);
    Count_ = 1 + (last >= 1 ? (last - 1) / Increment_ + 1 : 0);
    if (Changed_) {
        Changed_();
    }
}

double TFunctionSeries::YValue(std::int64_t index) const { return index == 0 ? 0.0 : Function_(Key(index)); }

QCPRange TFunctionSeries::KeyRange(bool logX) const {
    if (!HasShownPoints(logX)) {
        return QCPRange();
    }
    return QCPRange(XValue(FirstShown(logX)), XValue(Count_ - 1));
}

QCPRange TFunctionSeries::ValueRange() const {
    if (IsEmpty()) {
        return QCPRange();
    }
    // Monotonic: the extremes are at the domain's ends.
    const double first = YValue(0);
    const double last = YValue(Count_ - 1);
    return QCPRange(std::min(first, last), std::max(first, last));
}

std::int64_t TFunctionSeries::IndexAtOrAbove(double key) const {
    if (Count_ == 0 || key <= 0 || std::isnan(key)) {
        return 0;
    }
    // After the origin, point i has the key 1 + (i - 1) Increment.
    const double steps = std::ceil((key - 1) / double(Increment_));
    std::int64_t index = steps <= 0 ? 1 : steps >= double(Count_) ? Count_ : 1 + std::int64_t(steps);
    index = std::min(index, Count_);
    // The division may round across a key: the keys themselves decide.
    while (index > 1 && double(Key(index - 1)) >= key) {
        --index;
    }
    while (index < Count_ && double(Key(index)) < key) {
        ++index;
    }
    return index;
}

bool TFunctionSeries::LogX() const {
    const QCPAxis* axis = keyAxis();
    return axis != nullptr && axis->scaleType() == QCPAxis::stLogarithmic;
}

double TFunctionSeries::Column(std::int64_t index) const { return std::floor(keyAxis()->coordToPixel(XValue(index))); }

std::int64_t TFunctionSeries::FirstBeyondColumn(double column, std::int64_t from, std::int64_t to) const {
    if (from >= to) {
        return to;
    }
    const auto beyond = [&](std::int64_t index) { return Column(index) > column; };
    // The key where the next column starts is off by a point or so at most; a search
    // outwards from it, then a bisection, gives the exact index in any case.
    const std::int64_t at = std::clamp(IndexAtOrAbove(keyAxis()->pixelToCoord(column + 1)), from, to - 1);
    std::int64_t lo = 0;  // the answer lies in [lo, hi]; hi is beyond, or to
    std::int64_t hi = 0;
    std::int64_t step = 1;
    if (beyond(at)) {
        hi = at;
        while (hi - step >= from && beyond(hi - step)) {
            hi -= step;
            step *= 2;
        }
        lo = std::max(from, hi - step + 1);
    } else {
        lo = at + 1;
        while (lo + step - 1 < to && !beyond(lo + step - 1)) {
            lo += step;
            step *= 2;
        }
        hi = std::min(to, lo + step - 1);
    }
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (beyond(mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

QVector<QCPGraphData> TFunctionSeries::LinePoints() const {
    QVector<QCPGraphData> points;
    const QCPAxis* keys = keyAxis();
    if (keys == nullptr || valueAxis() == nullptr || keys->range().size() <= 0) {
        return points;
    }
    const std::int64_t first = FirstShown(LogX());
    if (first >= Count_) {
        return points;
    }
    const QCPRange view = keys->range();
    // The points with keys in the view: [begin, end).
    const std::int64_t begin = std::max(first, IndexAtOrAbove(view.lower));
    std::int64_t end = std::max(begin, IndexAtOrAbove(view.upper));
    if (end < Count_ && XValue(end) == view.upper) {
        ++end;
    }
    const auto point = [this](std::int64_t index) { return QCPGraphData(XValue(index), YValue(index)); };
    points.reserve(2 * (keys->axisRect()->width() + 3) + 2);
    if (begin > first) {
        points.append(point(begin - 1));
    }
    double column = begin < end ? Column(begin) : 0;
    for (std::int64_t index = begin; index < end;) {
        // Where the numbers are sparser than the pixels the next one starts a column.
        std::int64_t next = index + 1;
        double nextColumn = next < end ? Column(next) : 0;
        if (next < end && nextColumn <= column) {
            next = FirstBeyondColumn(column, next, end);
            nextColumn = next < end ? Column(next) : 0;
        }
        points.append(point(index));
        if (next - 1 > index) {
            points.append(point(next - 1));
        }
        index = next;
        column = nextColumn;
    }
    if (end < Count_) {
        points.append(point(end));
    }
    return points;
}

QVector<QCPGraphData> TFunctionSeries::DrawnPoints() const {
    QVector<QCPGraphData> points;
    DrawnLine(points, nullptr);
    return points;
}

void TFunctionSeries::DrawnLine(QVector<QCPGraphData>& points, QVector<QPointF>* pixels) const {
    points = LinePoints();
    qsizetype kept = 0;
    QPointF last;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF at(keyAxis()->coordToPixel(points[i].key), valueAxis()->coordToPixel(points[i].value));
        if (kept == 0 || std::abs(at.x() - last.x()) >= SpotPixels || std::abs(at.y() - last.y()) >= SpotPixels) {
            points[kept++] = points[i];
            last = at;
            if (pixels != nullptr) {
                pixels->append(at);
            }
        }
    }
    points.resize(kept);
}

double TFunctionSeries::DistanceSquared(std::int64_t index, const QPointF& pos) const {
    const double dx = keyAxis()->coordToPixel(XValue(index)) - pos.x();
    const double dy = valueAxis()->coordToPixel(YValue(index)) - pos.y();
    return dx * dx + dy * dy;
}

std::pair<std::int64_t, double> TFunctionSeries::NearestPoint(const QPointF& pos) const {
    if (keyAxis() == nullptr || valueAxis() == nullptr) {
        return {-1, 0};
    }
    const std::int64_t first = FirstShown(LogX());
    const std::int64_t last = Count_ - 1;
    if (first > last) {
        return {-1, 0};
    }
    // Where the curve is flat on screen the nearest point lies about under the mouse,
    // where it is steep about beside it, and in a bend between the two: the points
    // around the mouse's key and around its value bound the search.
    const std::int64_t underKey = std::clamp(IndexAtOrAbove(keyAxis()->pixelToCoord(pos.x())), first, last);
    const double value = valueAxis()->pixelToCoord(pos.y());
    const bool rising = YValue(last) >= YValue(first);
    std::int64_t lo = first;
    std::int64_t hi = last;  // the first point at or past value, or last
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (rising ? YValue(mid) >= value : YValue(mid) <= value) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    const std::int64_t atValue = lo;
    std::int64_t a = std::max(first, std::min(underKey, atValue) - 1);
    std::int64_t b = std::max(underKey, atValue);
    // The distance falls and then rises along a curve that bends one way.
    while (b - a > 2) {
        const std::int64_t m1 = a + (b - a) / 3;
        const std::int64_t m2 = b - (b - a) / 3;
        if (DistanceSquared(m1, pos) <= DistanceSquared(m2, pos)) {
            b = m2;
        } else {
            a = m1;
        }
    }
    std::int64_t best = -1;
    double bestDistance = 0;
    for (std::int64_t index : {a, a + 1, b, underKey - 1, underKey, atValue - 1, atValue}) {
        if (index < first || index > last) {
            continue;
        }
        const double distance = DistanceSquared(index, pos);
        if (best < 0 || distance < bestDistance || (distance == bestDistance && index < best)) {
            best = index;
            bestDistance = distance;
        }
    }
    return {best, std::sqrt(bestDistance)};
}

double TFunctionSeries::selectTest(const QPointF& pos, bool onlySelectable, QVariant*) const {
    if ((onlySelectable && mSelectable == QCP::stNone) || IsEmpty() || keyAxis() == nullptr ||
        !keyAxis()->axisRect()->rect().contains(pos.toPoint())) {
        return -1;
    }
    const auto [index, distance] = NearestPoint(pos);
    return index < 0 ? -1 : distance;
}

QCPRange TFunctionSeries::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const {
    // The keys are 0, then whole numbers from 1 on: none below 0.
    const bool positive = inSignDomain == QCP::sdPositive;
    foundRange = inSignDomain != QCP::sdNegative && HasShownPoints(positive);
    return foundRange ? KeyRange(positive) : QCPRange();
}

QCPRange TFunctionSeries::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain,
                                        const QCPRange& inKeyRange) const {
    foundRange = false;
    if (IsEmpty()) {
        return QCPRange();
    }
    std::int64_t begin = 0;
    std::int64_t end = Count_;
    if (inKeyRange != QCPRange()) {
        begin = IndexAtOrAbove(inKeyRange.lower);
        end = IndexAtOrAbove(inKeyRange.upper);
        if (end < Count_ && XValue(end) == inKeyRange.upper) {
            ++end;
        }
    }
    if (begin >= end) {
        return QCPRange();
    }
    // Monotonic: the values in [begin, end) run from one end's to the other's, and
    // those of one sign form one run, found by bisection.
    const bool rising = YValue(end - 1) >= YValue(begin);
    const auto inDomain = [inSignDomain](double v) {
        return inSignDomain == QCP::sdBoth || (inSignDomain == QCP::sdPositive ? v > 0 : v < 0);
    };
    // The values of the sign asked for lie at one end of [begin, end): positive ones
    // at the high end of a rising run, negative ones at its low end.
    const bool atHighEnd = (inSignDomain == QCP::sdPositive) == rising;
    if (inSignDomain != QCP::sdBoth) {
        const std::int64_t edge = atHighEnd ? end - 1 : begin;
        if (!inDomain(YValue(edge))) {
            return QCPRange();
        }
        std::int64_t lo = begin;
        std::int64_t hi = end - 1;
        while (lo < hi) {  // the run's other end
            if (atHighEnd) {
                const std::int64_t mid = lo + (hi - lo) / 2;
                if (inDomain(YValue(mid))) hi = mid; else lo = mid + 1;
            } else {
                const std::int64_t mid = lo + (hi - lo + 1) / 2;
                if (inDomain(YValue(mid))) lo = mid; else hi = mid - 1;
            }
        }
        if (atHighEnd) {
            begin = lo;
        } else {
            end = lo + 1;
        }
    }
    const double a = YValue(begin);
    const double b = YValue(end - 1);
    foundRange = true;
    return QCPRange(std::min(a, b), std::max(a, b));
}

void TFunctionSeries::draw(QCPPainter* painter) {
    if (mPen.style() == Qt::NoPen || mPen.color().alpha() == 0) {
        return;
    }
    QVector<QCPGraphData> points;
    QVector<QPointF> lines;
    lines.reserve(2 * (keyAxis()->axisRect()->width() + 3) + 2);
    DrawnLine(points, &lines);
    if (lines.isEmpty()) {
        return;
    }
    // As a line graph draws its lines, so that the pictures are the same.
    applyDefaultAntialiasingHint(painter);
    painter->setPen(mPen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(lines.constData(), int(lines.size()));
}

void TFunctionSeries::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
    // A line across the middle, as a line graph's legend icon has it, to 5 pixels past
    // the icon's right edge.
    applyDefaultAntialiasingHint(painter);
    painter->setPen(mPen);
    painter->drawLine(QLineF(rect.left(), rect.top() + rect.height() / 2.0, rect.right() + 5,
                             rect.top() + rect.height() / 2.0));
}

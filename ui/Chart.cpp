#include "Chart.h"

#include "Controls.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// Memory the system can still give this process, from /proc/meminfo; -1 if unknown.
std::int64_t AvailableMemoryBytes() {
    std::ifstream info("/proc/meminfo");
    std::string key;
    std::int64_t kib = 0;
    std::string unit;
    while (info >> key >> kib) {
        std::getline(info, unit);
        if (key == "MemAvailable:") {
            return kib * 1024;
        }
    }
    return -1;
}

std::runtime_error TooLarge(std::int64_t count) {
    return std::runtime_error("Недостаточно памяти для графика из " + std::to_string(count) +
                              " точек: уменьшите шаг или количество тестов");
}

// A little room around the data, so that markers at the edges stay whole.
QCPRange Padded(const QCPRange& r) {
    const double size = r.size() > 0 ? r.size() : 1.0;
    return QCPRange(r.lower - size * 0.02, r.upper + size * 0.02);
}

}  // namespace

TLineSeries::TLineSeries(TChart* chart, const QString& title, const QColor& color)
    : Chart_(chart), Graph_(chart->addGraph()) {
    Graph_->setName(title);
    Graph_->setPen(QPen(color));
    Chart_->AddSeries(this);
}

TLineSeries::~TLineSeries() { Chart_->RemoveSeries(this); }

void TLineSeries::CheckCanHold(std::int64_t count) {
    // A curve that would take more than half the memory still available is refused
    // here, before building it could drive the system into swap or bring the process
    // down by overcommitting.
    const std::int64_t bytes = count * std::int64_t(sizeof(QCPGraphData));
    const std::int64_t available = AvailableMemoryBytes();
    if (count > TChart::MaxPoints() || (available >= 0 && bytes > available / 2)) {
        throw TooLarge(count);
    }
}

QVector<QCPGraphData> TLineSeries::ReservePoints(std::int64_t count) {
    CheckCanHold(count);
    QVector<QCPGraphData> points;
    try {
        points.reserve(qsizetype(count));
    } catch (const std::bad_alloc&) {
        throw TooLarge(count);
    }
    return points;
}

void TLineSeries::Clear() {
    Graph_->data()->set(QVector<QCPGraphData>(), true);  // drops the old storage too
    Hidden_.clear();
    Keys_ = QCPRange();
    Values_ = QCPRange();
    Chart_->SeriesChanged(this, false);
}

void TLineSeries::Assign(QVector<QCPGraphData> points, const QCPRange& keys, const QCPRange& values) {
    Graph_->data()->set(points, true);  // shares the storage: no copy
    Hidden_.clear();
    if (Chart_->IsLogarithmicX()) {
        HideNonPositiveKeys();
    }
    Keys_ = keys;
    Values_ = values;
    Chart_->SeriesChanged(this, false);
}

void TLineSeries::AddXY(double x, double y) {
    const bool first = IsEmpty();
    if (x <= 0 && Chart_->IsLogarithmicX()) {
        Hidden_.append(QCPGraphData(x, y));
    } else {
        Graph_->data()->add(QCPGraphData(x, y));
    }
    if (first) {
        Keys_ = QCPRange(x, x);
        Values_ = QCPRange(y, y);
    } else {
        Keys_.expand(x);
        Values_.expand(y);
    }
    Chart_->SeriesChanged(this, true);
}

void TLineSeries::HideNonPositiveKeys() {
    // Only the first few points can be at x <= 0: moving them out costs no scan, and
    // the container drops them from its front without moving the rest.
    const auto data = Graph_->data();
    for (auto it = data->constBegin(); it != data->constEnd() && it->key <= 0; ++it) {
        Hidden_.append(*it);
    }
    data->removeBefore(std::nextafter(0.0, 1.0));
}

void TLineSeries::ShowHiddenKeys() {
    Graph_->data()->add(Hidden_, true);
    Hidden_.clear();
}

std::int64_t TLineSeries::Count() const { return Graph_->data()->size() + Hidden_.size(); }
const QCPGraphData& TLineSeries::Point(std::int64_t index) const {
    return index < Hidden_.size() ? Hidden_[qsizetype(index)] : *Graph_->data()->at(int(index - Hidden_.size()));
}
double TLineSeries::XValue(std::int64_t index) const { return Point(index).key; }
double TLineSeries::YValue(std::int64_t index) const { return Point(index).value; }
QString TLineSeries::Title() const { return Graph_->name(); }

std::int64_t TChart::MaxPoints() {
    // The graph's container counts its points in an int.
    return std::numeric_limits<int>::max() - 1;
}

TChart::TChart(QWidget* parent) : QCustomPlot(parent) {
    setSelectionRectMode(QCP::srmCustom);
    connect(selectionRect(), &QCPSelectionRect::accepted, this, &TChart::SelectionAccepted);
    connect(this, &QCustomPlot::beforeReplot, this, &TChart::FitAxes);
    connect(this, &QCustomPlot::afterReplot, this, [this] {
        FullReplotNeeded_ = false;
        LiveStale_ = false;
    });
}

void TChart::AddSeries(TLineSeries* series) { Series_.push_back(series); }

void TChart::RemoveSeries(TLineSeries* series) {
    Series_.erase(std::remove(Series_.begin(), Series_.end(), series), Series_.end());
    if (Live_ == series) {
        Live_ = nullptr;
    }
}

void TChart::SetLiveSeries(TLineSeries* series) {
    if (LiveLayer_ == nullptr) {
        // Below the layer of the other series, so that they are drawn over it as before.
        addLayer(QStringLiteral("live"), layer(QStringLiteral("main")), QCustomPlot::limBelow);
        LiveLayer_ = layer(QStringLiteral("live"));
        LiveLayer_->setMode(QCPLayer::lmBuffered);
    }
    series->Graph()->setLayer(LiveLayer_);
    Live_ = series;
    FullReplotNeeded_ = true;
}

void TChart::SeriesChanged(const TLineSeries* series, bool grewOnly) {
    if (grewOnly && series == Live_) {
        LiveStale_ = true;
    } else {
        FullReplotNeeded_ = true;
    }
    ScheduleRedraw();
}

void TChart::ScheduleRedraw() {
    // One redraw when the program is idle again, and none if a repaint has shown
    // everything by then.
    if (!RedrawScheduled_) {
        RedrawScheduled_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                RedrawScheduled_ = false;
                if (FullReplotNeeded_ || (LiveStale_ && !LiveHeld_)) {
                    Repaint();
                }
            },
            Qt::QueuedConnection);
    }
}

void TChart::Repaint() {
    if (!FullReplotNeeded_ && LiveLayer_ != nullptr) {
        QCPRange keys;
        QCPRange values;
        FittedRanges(keys, values);
        if (Zoomed_ || (keys == xAxis->range() && values == yAxis->range())) {
            LiveLayer_->replot();  // redraws the live layer's buffer alone and asks for an update,
            repaint();             // which puts the kept buffers on the screen now
            LiveStale_ = false;
            emit LiveRepainted();
            return;
        }
    }
    replot(QCustomPlot::rpImmediateRefresh);
}

void TChart::HoldLive(bool on) {
    LiveHeld_ = on;
    if (!on && LiveStale_) {
        ScheduleRedraw();
    }
}

void TChart::ShowAll() {
    Zoomed_ = false;
    FullReplotNeeded_ = true;
    ScheduleRedraw();
}

void TChart::FittedRanges(QCPRange& keys, QCPRange& values) const {
    bool any = false;
    for (const TLineSeries* series : Series_) {
        if (series->IsEmpty() || (LogX_ && series->Graph()->data()->isEmpty())) {
            continue;
        }
        // On the logarithmic axis the keys start at the first point shown.
        const QCPRange seriesKeys =
            LogX_ ? QCPRange(series->Graph()->data()->constBegin()->key, series->KeyRange().upper) : series->KeyRange();
        if (any) {
            keys.expand(seriesKeys);
            values.expand(series->ValueRange());
        } else {
            keys = seriesKeys;
            values = series->ValueRange();
            any = true;
        }
    }
    if (!any) {
        keys = QCPRange(LogX_ ? 1 : 0, LogX_ ? 10 : 1);
        values = QCPRange(0, 1);
    }
    if (LogX_) {
        // The same room as on the linear axis, as a factor: 2 % of the decades shown.
        const double factor = keys.upper > keys.lower ? std::pow(keys.upper / keys.lower, 0.02) : 1.1;
        keys = QCPRange(keys.lower / factor, keys.upper * factor);
    } else {
        keys = Padded(keys);
    }
    values = Padded(values);
}

void TChart::SetLogarithmicX(bool on) {
    if (on == LogX_) {
        return;
    }
    LogX_ = on;
    for (TLineSeries* series : Series_) {
        if (on) {
            series->HideNonPositiveKeys();
        } else {
            series->ShowHiddenKeys();
        }
    }
    if (on) {
        LinearTicker_ = xAxis->ticker();
        xAxis->setScaleType(QCPAxis::stLogarithmic);
        xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTickerLog));
    } else {
        xAxis->setScaleType(QCPAxis::stLinear);
        xAxis->setTicker(LinearTicker_);
    }
    Zoomed_ = false;
    FullReplotNeeded_ = true;
    replot(QCustomPlot::rpImmediateRefresh);
}

void TChart::FitAxes() {
    if (Zoomed_) {
        return;
    }
    QCPRange keys;
    QCPRange values;
    FittedRanges(keys, values);
    xAxis->setRange(keys);
    yAxis->setRange(values);
}

void TChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QCustomPlot::mousePressEvent(event);
}

void TChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QCustomPlot::mouseReleaseEvent(event);
}

void TChart::mouseDoubleClickEvent(QMouseEvent* event) {
    QCustomPlot::mouseDoubleClickEvent(event);
    ShowAll();
}

// A rectangle dragged down and to the right zooms in on it; one dragged the other
// way, up or to the left, goes back to the full view. The rectangle runs from where
// the drag started (top left) to where it ended (bottom right).
void TChart::SelectionAccepted(const QRect& rect, QMouseEvent*) {
    if (rect.right() > rect.left() && rect.bottom() > rect.top()) {
        if (rect.width() > 2 && rect.height() > 2) {
            axisRect()->zoom(QRectF(rect));
            Zoomed_ = true;
            FullReplotNeeded_ = true;
            ScheduleRedraw();
        }
    } else {
        ShowAll();
    }
}

void TChart::SaveToBitmapFile(const QString& path) {
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    auto fail = [&](const QString& reason) {
        return std::runtime_error(
            QStringLiteral("Не удалось сохранить график в файл \"%1\": %2").arg(fullPath, reason).toStdString());
    };
    FitAxes();
    const QImage image = toPixmap(width(), height()).toImage();
    if (image.isNull()) {
        throw fail(QStringLiteral("не удалось нарисовать изображение"));
    }
    // Encoded in memory first: whatever fails then is the file's own write.
    QByteArray bytes;
    QBuffer encoded(&bytes);
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, "bmp");
    if (!writer.write(image)) {
        throw fail(writer.errorString());
    }
    SaveWhole(path, bytes, QStringLiteral("Не удалось сохранить график в файл"));
}

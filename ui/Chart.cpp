#include "Chart.h"

#include "AxisTicks.h"
#include "FunctionSeries.h"
#include "SaveWhole.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// A little room around the data, so that markers at the edges stay whole.
QCPRange Padded(const QCPRange& r) {
    const double size = r.size() > 0 ? r.size() : 1.0;
    return QCPRange(r.lower - size * 0.02, r.upper + size * 0.02);
}

}  // namespace

TLineSeries::TLineSeries(QCPGraph* graph, const QString& title, const QColor& color, TChanged changed)
    : Graph_(graph), Changed_(std::move(changed)) {
    Graph_->setName(title);
    Graph_->setPen(QPen(color));
}

void TLineSeries::Clear() {
    Graph_->data()->set(QVector<QCPGraphData>(), true);  // drops the old storage too
    Hidden_.clear();
    Keys_ = QCPRange();
    Values_ = QCPRange();
    Changed_(*this, false);
}

void TLineSeries::AddXY(double x, double y) {
    const bool first = IsEmpty();
    if (x <= 0 && Graph_->keyAxis()->scaleType() == QCPAxis::stLogarithmic) {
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
    Changed_(*this, true);
}

void TLineSeries::SetNonPositiveKeysHidden(bool hidden) {
    const auto data = Graph_->data();
    if (hidden) {
        // Only the first few points can be at x <= 0: moving them out costs no scan, and
        // the container drops them from its front without moving the rest.
        for (auto it = data->constBegin(); it != data->constEnd() && it->key <= 0; ++it) {
            Hidden_.append(*it);
        }
        data->removeBefore(std::nextafter(0.0, 1.0));
    } else {
        data->add(Hidden_, true);
        Hidden_.clear();
    }
}

std::int64_t TLineSeries::Count() const { return Graph_->data()->size() + Hidden_.size(); }
const QCPGraphData& TLineSeries::Point(std::int64_t index) const {
    return index < Hidden_.size() ? Hidden_[qsizetype(index)] : *Graph_->data()->at(int(index - Hidden_.size()));
}
double TLineSeries::XValue(std::int64_t index) const { return Point(index).key; }
double TLineSeries::YValue(std::int64_t index) const { return Point(index).value; }
QString TLineSeries::Title() const { return Graph_->name(); }

std::pair<std::int64_t, double> TLineSeries::NearestPoint(const QPointF& pos) const {
    const auto data = Graph_->data();
    if (data->isEmpty()) {
        return {-1, 0};
    }
    const double key = Graph_->keyAxis()->pixelToCoord(pos.x());
    const auto found = data->findBegin(key, false);  // the first point at or above key
    int best = -1;
    double bestDistance = 0;
    const int at = int(found - data->constBegin());
    // On a dense series many points share a pixel column: the neighbours on either side
    // of the key are the candidates, checked by their distance on screen.
    for (int i = std::max(0, at - 1); i <= std::min(data->size() - 1, at); ++i) {
        const auto point = data->at(i);
        const double dx = Graph_->keyAxis()->coordToPixel(point->key) - pos.x();
        const double dy = Graph_->valueAxis()->coordToPixel(point->value) - pos.y();
        const double distance = std::hypot(dx, dy);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return {best + HiddenCount(), bestDistance};  // the graph draws the points after the hidden ones
}

TChart::TChart(QWidget* parent) : QCustomPlot(parent) {
    // The data count on x is whole; y is whole too until a view says otherwise.
    auto keys = QSharedPointer<TAxisTicker>::create();
    keys->SetWholeNumbers(true);
    xAxis->setTicker(keys);
    ValueTicker_ = QSharedPointer<TAxisTicker>::create();
    ValueTicker_->SetWholeNumbers(true);
    yAxis->setTicker(ValueTicker_);
    setSelectionRectMode(QCP::srmCustom);
    connect(selectionRect(), &QCPSelectionRect::accepted, this, &TChart::SelectionAccepted);
    connect(this, &QCustomPlot::beforeReplot, this, &TChart::FitAxes);
    connect(this, &QCustomPlot::afterReplot, this, [this] {
        FullReplotNeeded_ = false;
        LiveStale_ = false;
    });
    Redraw_.setSingleShot(true);
    Redraw_.setInterval(0);
    connect(&Redraw_, &QTimer::timeout, this, [this] {
        // None if a repaint has shown everything by then.
        if (FullReplotNeeded_ || (LiveStale_ && !LiveHeld_)) {
            Repaint();
        }
    });
}

TChart::~TChart() = default;

TLineSeries* TChart::AddLineSeries(const QString& title, const QColor& color) {
    Series_.push_back(std::make_unique<TLineSeries>(
        addGraph(), title, color,
        [this](const TLineSeries& series, bool grewOnly) { SeriesChanged(&series, grewOnly); }));
    return Series_.back().get();
}

TFunctionSeries* TChart::AddFunctionSeries(const QString& title, const QColor& color,
                                           std::function<double(std::int64_t n)> function) {
    auto* curve = new TFunctionSeries(xAxis, yAxis, title, color, std::move(function), [this] { FullRedrawNeeded(); });
    Curves_.push_back(curve);
    return curve;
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
        RedrawWhenIdle();
    } else {
        FullRedrawNeeded();
    }
}

void TChart::FullRedrawNeeded() {
    FullReplotNeeded_ = true;
    RedrawWhenIdle();
}

void TChart::RedrawWhenIdle() {
    if (!Redraw_.isActive()) {
        Redraw_.start();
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
            return;
        }
    }
    replot(QCustomPlot::rpImmediateRefresh);
}

void TChart::HoldLive(bool on) {
    LiveHeld_ = on;
    if (!on && LiveStale_) {
        RedrawWhenIdle();
    }
}

void TChart::ShowAll() {
    Zoomed_ = false;
    FullRedrawNeeded();
}

void TChart::FittedRanges(QCPRange& keys, QCPRange& values) const {
    bool any = false;
    auto include = [&](const QCPRange& seriesKeys, const QCPRange& seriesValues) {
        if (any) {
            keys.expand(seriesKeys);
            values.expand(seriesValues);
        } else {
            keys = seriesKeys;
            values = seriesValues;
            any = true;
        }
    };
    for (const auto& series : Series_) {
        if (series->IsEmpty() || (LogX_ && series->HiddenCount() == series->Count())) {
            continue;
        }
        // On the logarithmic axis the keys start at the first point shown.
        include(LogX_ ? QCPRange(series->XValue(series->HiddenCount()), series->KeyRange().upper) : series->KeyRange(),
                series->ValueRange());
    }
    for (const TFunctionSeries* curve : Curves_) {
        if (curve->HasShownPoints(LogX_)) {
            include(curve->KeyRange(LogX_), curve->ValueRange());
        }
    }
    if (!any) {
        keys = LogX_ ? QCPRange(1, std::max(10.0, EmptyKeys_.upper)) : EmptyKeys_;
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

void TChart::SetWholeValues(bool whole) {
    if (whole != ValueTicker_->WholeNumbers()) {
        ValueTicker_->SetWholeNumbers(whole);
        FullRedrawNeeded();
    }
}

void TChart::SetEmptyKeys(double last) {
    EmptyKeys_ = QCPRange(0, last > 0 ? last : 1);
    FullRedrawNeeded();
}

void TChart::SetLogarithmicX(bool on) {
    if (on == LogX_) {
        return;
    }
    LogX_ = on;
    for (const auto& series : Series_) {
        series->SetNonPositiveKeysHidden(on);
    }
    if (on) {
        LinearTicker_ = xAxis->ticker();
        xAxis->setScaleType(QCPAxis::stLogarithmic);
        xAxis->setTicker(QSharedPointer<TLogAxisTicker>::create());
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
            FullRedrawNeeded();
        }
    } else {
        ShowAll();
    }
}

QString TChart::SaveFailText() { return tr("Не удалось сохранить график в файл"); }

void TChart::SaveToBitmapFile(const QString& path) { SaveToFile(path, TPictureFormat::Bmp); }

std::optional<TPictureFormat> PictureFormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("bmp")) {
        return TPictureFormat::Bmp;
    }
    if (suffix == QLatin1String("png")) {
        return TPictureFormat::Png;
    }
    if (suffix == QLatin1String("svg")) {
        return TPictureFormat::Svg;
    }
    if (suffix == QLatin1String("pdf")) {
        return TPictureFormat::Pdf;
    }
    return std::nullopt;
}

void TChart::PaintVector(QCPPainter& painter) {
    painter.save();
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    toPainter(&painter, width(), height());
    painter.restore();
}

void TChart::SaveToFile(const QString& path, TPictureFormat format) {
    FitAxes();
    switch (format) {
    case TPictureFormat::Bmp:
    case TPictureFormat::Png:
        SaveImage(path, toPixmap(width(), height()).toImage(), format == TPictureFormat::Bmp ? "bmp" : "png",
                  SaveFailText());
        return;
    case TPictureFormat::Svg:
    case TPictureFormat::Pdf:
        break;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    if (format == TPictureFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size());
        svg.setViewBox(QRect(QPoint(0, 0), size()));
        QCPPainter painter;
        if (painter.begin(&svg)) {
            PaintVector(painter);
            drawn = painter.end();
        }
    } else {
        // One page of the chart's size, a point a pixel.
        QPdfWriter pdf(&buffer);
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(QSizeF(width(), height()), QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QCPPainter painter;
        if (painter.begin(&pdf)) {
            PaintVector(painter);
            drawn = painter.end();
        }
    }
    if (!drawn || bytes.isEmpty()) {
        throw std::runtime_error(QStringLiteral("%1 \"%2\": %3")
                                     .arg(SaveFailText(), QFileInfo(path).absoluteFilePath(),
                                          QCoreApplication::translate("SaveWhole", "не удалось нарисовать изображение"))
                                     .toStdString());
    }
    SaveWhole(path, bytes, SaveFailText());
}

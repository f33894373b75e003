#include "Chart.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <fstream>
#include <limits>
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

}  // namespace

// The graph's own container with room made up front: adding a reserved point never
// reallocates, and Clear() frees the memory instead of keeping it.
class TLineSeries::TData : public QCPGraphDataContainer {
public:
    void Reserve(qsizetype count) { mData.reserve(count + mPreallocSize); }
    void Release() {
        clear();
        mData = QVector<QCPGraphData>();
    }
};

TLineSeries::TLineSeries(TChart* chart, const QString& title, const QColor& color)
    : Chart_(chart), Graph_(chart->addGraph()), Data_(new TData) {
    Graph_->setName(title);
    Graph_->setData(Data_.staticCast<QCPGraphDataContainer>());
    QPen pen(color);
    Graph_->setPen(pen);
}

void TLineSeries::Clear() {
    Data_->Release();
    Chart_->replot(QCustomPlot::rpQueuedReplot);
}

void TLineSeries::Reserve(std::int64_t count) {
    const std::runtime_error tooLarge("Недостаточно памяти для графика из " + std::to_string(count) +
                                      " точек: уменьшите шаг или количество тестов");
    // A reservation the system would grant only by overcommitting is refused here,
    // before filling it could bring the process down.
    const std::int64_t bytes = count * std::int64_t(sizeof(QCPGraphData));
    const std::int64_t available = AvailableMemoryBytes();
    if (count > TChart::MaxPoints() || (available >= 0 && bytes > available)) {
        throw tooLarge;
    }
    try {
        Data_->Reserve(qsizetype(count));
    } catch (const std::bad_alloc&) {
        throw tooLarge;
    }
}

void TLineSeries::AddXY(double x, double y) {
    Data_->add(QCPGraphData(x, y));
    Chart_->replot(QCustomPlot::rpQueuedReplot);
}

std::int64_t TLineSeries::Count() const { return Data_->size(); }
double TLineSeries::XValue(std::int64_t index) const { return Data_->at(int(index))->key; }
double TLineSeries::YValue(std::int64_t index) const { return Data_->at(int(index))->value; }
QString TLineSeries::Title() const { return Graph_->name(); }

std::int64_t TChart::MaxPoints() {
    // The graph's container counts its points in an int.
    return std::numeric_limits<int>::max() - 1;
}

TChart::TChart(QWidget* parent) : QCustomPlot(parent) {
    setSelectionRectMode(QCP::srmCustom);
    connect(selectionRect(), &QCPSelectionRect::accepted, this, &TChart::SelectionAccepted);
    connect(this, &QCustomPlot::beforeReplot, this, &TChart::FitAxes);
}

void TChart::Repaint() { replot(QCustomPlot::rpImmediateRefresh); }

void TChart::ShowAll() {
    Zoomed_ = false;
    replot(QCustomPlot::rpQueuedReplot);
}

void TChart::FitAxes() {
    if (Zoomed_) {
        return;
    }
    bool any = false;
    QCPRange keys;
    QCPRange values;
    for (int i = 0; i < graphCount(); ++i) {
        bool found = false;
        const QCPRange k = graph(i)->getKeyRange(found);
        if (!found) {
            continue;
        }
        const QCPRange v = graph(i)->getValueRange(found);
        keys = any ? QCPRange(qMin(keys.lower, k.lower), qMax(keys.upper, k.upper)) : k;
        values = any ? QCPRange(qMin(values.lower, v.lower), qMax(values.upper, v.upper)) : v;
        any = true;
    }
    if (!any) {
        keys = QCPRange(0, 1);
        values = QCPRange(0, 1);
    }
    // A little room around the data, so that markers at the edges stay whole.
    auto padded = [](QCPRange r) {
        const double size = r.size() > 0 ? r.size() : 1.0;
        return QCPRange(r.lower - size * 0.02, r.upper + size * 0.02);
    };
    xAxis->setRange(padded(keys));
    yAxis->setRange(padded(values));
}

void TChart::mousePressEvent(QMouseEvent* event) {
    PressPos_ = event->pos();
    QCustomPlot::mousePressEvent(event);
}

void TChart::mouseDoubleClickEvent(QMouseEvent* event) {
    QCustomPlot::mouseDoubleClickEvent(event);
    ShowAll();
}

// A rectangle dragged down and to the right zooms in on it; one dragged the other
// way, up or to the left, goes back to the full view.
void TChart::SelectionAccepted(const QRect& rect, QMouseEvent* event) {
    const QPoint end = event->pos();
    if (end.x() > PressPos_.x() && end.y() > PressPos_.y()) {
        if (rect.width() > 2 && rect.height() > 2) {
            axisRect()->zoom(QRectF(rect.normalized()));
            Zoomed_ = true;
            replot(QCustomPlot::rpQueuedReplot);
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw fail(file.errorString());
    }
    QImageWriter writer(&file, "bmp");
    if (!writer.write(image)) {
        file.cancelWriting();
        throw fail(writer.errorString());
    }
    if (!file.commit()) {
        throw fail(file.errorString());
    }
}

/*
 * Each function builds a QIcon from an SVG in the compiled resources.
 */
#include "Icons.h"

QIcon SaveChartGlyph() { return QIcon(QStringLiteral(":/icons/save-chart.svg")); }

QIcon ApplicationIcon() { return QIcon(QStringLiteral(":/icons/org.kelvaro.Kelvaro.svg")); }

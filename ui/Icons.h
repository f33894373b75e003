// The program's icons, drawn from the SVGs compiled in (icons/) by Qt's SVG icon
// engine, at whatever size they are asked for.
#pragma once

#include <QIcon>

// The 24 x 24 glyph of the export button: a picture with a diskette.
QIcon SaveChartGlyph();

// The program's icon, for its window and task bar.
QIcon ApplicationIcon();

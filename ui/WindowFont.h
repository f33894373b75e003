// The font of the window and of everything in it.
#pragma once

#include <QFont>

// Tahoma 8 pt (11 pixels) where it exists, else a sans serif font with Cyrillic
// letters at the same pixel size.
QFont WindowFont();

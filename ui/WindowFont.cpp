/*
 * Builds the window's font: Tahoma if the font database lists it, else the first installed of
 * three sans serif families, at 11 pixels.
 */
#include "WindowFont.h"

#include <QFontDatabase>
#include <QStringList>

QFont WindowFont() {
    QFont font;
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        font.setFamily(QStringLiteral("Tahoma"));
    } else {
        // Later families are used only when earlier ones are missing; the style hint covers the
        // case where none is installed.
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")});
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(11);
    return font;
}

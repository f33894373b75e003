/*
 * Sets up a raised frame with one-pixel lines for the window's strips.
 */
#include "Panel.h"

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

// The method's choice kept across program starts, in the program's settings
// (QSettings, group "method"): what the window reads at its start and writes whenever
// the dialog changes it.
#pragma once

#include "MethodChoice.h"

#include <QString>

// The choice kept in the program's settings: each setting its default when none is
// kept or what is kept is no whole number in the setting's range.
TMethodChoice LoadMethodChoice();
// Keeps choice in the settings; the message for the user when they can't be written
// (the file and why), empty when they were.
QString SaveMethodChoice(const TMethodChoice& choice);

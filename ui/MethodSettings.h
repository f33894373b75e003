// The method's choice kept across program starts, in the program's settings
// (QSettings, group "method", the disk model's figures among them): what the window
// reads at its start and writes whenever the dialog changes it.
#pragma once

#include "MethodChoice.h"

#include <QString>

// The settings file is read and written only when it is a regular file (or none is
// there yet): a named pipe would block the program's start in its opening, a folder or
// a device is no settings file. For another kind of file, the message for the user
// (the file, and that the defaults hold); empty when the file may be used.
QString SettingsFileRefusal();

// The choice kept in the program's settings: each setting its default when none is
// kept or what is kept is no whole number in the setting's range (no number in it, for
// the disk model's three), and every one of them when the file is refused
// (SettingsFileRefusal). A method kept with buffers has the ways and M they give; its
// threads are at most this machine's cores (MaxThreads), 1 when none are kept.
TMethodChoice LoadMethodChoice();
// Keeps choice in the settings; the message for the user when they can't be written
// (the file and why, or the file's refusal, the file left alone), empty when they were.
QString SaveMethodChoice(const TMethodChoice& choice);

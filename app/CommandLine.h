// The program run from the command line: the tests without a window and without a
// display, as the options say.
#pragma once

// Whether argv asks for the command line: an argument that starts with "--", or one of
// -h, -? and -v. Without one the window starts, as it always has (Qt's own arguments,
// such as -platform, are no options of the program and are ignored).
bool IsCommandLine(int argc, char** argv);

// Runs the tests the options ask for on the worker the window uses, on the same files
// in the current folder under the same lock, checks and messages, each test's log line
// on standard output (on standard error when the table goes there, "--csv -"), then
// writes the table, the chart and the report asked for. Returns the exit status: 0 when
// everything asked for was done, 1 on an error of the run or of a file (its message on
// one line on standard error), 2 on bad options (one line), 130 when stopped by
// SIGINT or SIGTERM (the files of the tests done written all the same).
int RunCommandLine(int argc, char** argv);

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
// writes the table, the chart and the report asked for, each whatever became of the
// others. Every output is checked before the first test as the window's saves check
// theirs. Returns the exit status: 0 when everything asked for was done, 1 on an error
// of the run or of a file (each message on one line on standard error), 2 on bad
// options or an output refused before the run (one line naming the option), 130 when
// stopped by SIGINT, 143 by SIGTERM or SIGHUP (the files of the tests done written all
// the same). Qt's -platform NAME may stand beside the options: it goes to Qt.
// Comma-separated lists of --scheme, --runs, --ways, --block and --buffers compare
// methods: every combination (at most TKeptRuns::MaxRuns, --scheme's values outermost,
// --buffers' innermost) is checked, then run one after the other on one starting number,
// each named in the log before its tests; the CSV holds every method's rows, the chart
// each as a series, the report its comparison table (Comparison.h).
int RunCommandLine(int argc, char** argv);

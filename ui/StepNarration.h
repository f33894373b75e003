// The step-through window's words for a step of a recorded sort: the status line and the
// operation, pure functions of the record and the state shown, and the files' names.
#pragma once

#include "SortRecord.h"

#include <QString>

// The name of file number file of a sort: the data file, then the temp files.
QString FileLabel(int file);

// The status line of state, record's state after one of its steps (record.StateAt):
// "Проход p из P · длина серии L · вызов c из C"; "%n серий" in place of the length when
// the pass's runs come from the data; a merge scheme's distribution, copy and phases
// named as such, a perfect distribution with its level (LevelText), a phase's real and
// dummy runs counted apart. quarterMemory adds that the sort's M is a quarter of its values (the
// window lowered it).
QString StatusText(const kelvaro::TSortRecord& record, const kelvaro::TSortState& state, bool quarterMemory);

// The phase of state's step as the status line names it, without its counts: "Фаза p
// из P", "Проход p из P", "Распределение" (with a perfect distribution's level:
// "Распределение, уровень 6: 13 и 8 серий, фиктивных 0 и 0"), "Копирование в
// TestFile.txt", the formation's name, or "Перед сортировкой" before the first step.
QString PhaseHeading(const kelvaro::TSortRecord& record, const kelvaro::TSortState& state);

// A perfect distribution's level and each temp file's runs at it, with the dummy runs
// it leaves: "уровень 6: 13 и 8 серий, фиктивных 0 и 0"; empty for a scheme without one.
QString LevelText(const kelvaro::TSortState& state);

// The operation of state's step in words: the phase, what the call moved (a value, or a
// block of them listed), from and to which file and run, and the rewinds, seeks and
// truncations that came before it; before the first step, where the data are. A merge
// of dummy runs alone and a phase's end (steps without a call) say what they do.
QString OperationText(const kelvaro::TSortRecord& record, const kelvaro::TSortState& state);

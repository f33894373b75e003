/*
 * Puts the recorded states of a sort into the step-through window's words. PhaseHeading and
 * StatusText name the phase a state belongs to. OperationText tells what one step did: MarkText
 * handles steps without a file call, CallText the step's own last call, and BeforeCall the
 * rewinds, seeks and truncations before it. Schemes whose table row does not deal every pass get
 * their own distribution and copy headings; the others fold them into their passes. FileLabel
 * names files throughout, and the sort listing reuses these functions.
 */
#include "StepNarration.h"

#include "MethodNames.h"
#include "MethodTable.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

using kelvaro::TFileCall;
using kelvaro::TSortCall;
using kelvaro::TSortPhase;
using kelvaro::TSortState;
using kelvaro::TValueAt;

QString FileLabel(int file) {
    // File 0 is the data file; every other number gets its temp file's name.
    return QString::fromStdString(file == 0 ? std::string(kelvaro::DataFileName) : kelvaro::TempFileName(file));
}

namespace {

// The dummy runs the files hold as the step's phase begins.
std::uint64_t DummiesOf(const TSortState& state) {
    // Sums the dummy runs over all files.
    std::uint64_t dummies = 0;
    for (const std::uint64_t d : state.Dummies) {
        dummies += d;
    }
    return dummies;
}

// Files or numbers listed as a sentence lists them: "a", "a и b", "a, b и c".
QString AndList(const QStringList& items) {
    // No items give an empty string and one gives itself. Otherwise all but the last are joined by
    // commas and the last is added with "and": {a, b, c} gives "a, b" and "c".
    if (items.size() <= 1) {
        return items.join(QString());
    }
    return QCoreApplication::translate("StepNarration", "%1 и %2")
        .arg(QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")), items.back());
}

QStringList FileLabels(const std::vector<int>& files) {
    QStringList labels;
    for (const int file : files) {
        labels.append(FileLabel(file));
    }
    return labels;
}

}  // namespace

QString PhaseHeading(const kelvaro::TSortRecord& record, const TSortState& state) {
    const kelvaro::TMergeScheme scheme = record.Method().Scheme;
    const kelvaro::TSchemeRow* row = kelvaro::FindScheme(scheme);
    const bool ownSteps = row != nullptr && !row->DealsEveryPass;
    // The start and the formation are named the same way for every scheme. The formation takes its
    // name from InitialRunsNames, and QStringList::value gives an empty string for an index
    // outside the list.
    if (state.Phase == TSortPhase::Formation || state.Phase == TSortPhase::Start) {
        return state.Phase == TSortPhase::Start ? QCoreApplication::translate("StepNarration", "Перед сортировкой")
                                                : InitialRunsNames().value(int(record.Method().Runs));
    }
    // A distribution that has reached a level adds the level's targets.
    if (ownSteps && state.Phase == TSortPhase::Distribution) {
        return state.Level > 0 ? QCoreApplication::translate("StepNarration", "Распределение, %1").arg(LevelText(state))
                               : QCoreApplication::translate("StepNarration", "Распределение");
    }
    if (ownSteps && state.Phase == TSortPhase::Copy) {
        return QCoreApplication::translate("StepNarration", "Копирование в %1").arg(FileLabel(0));
    }
    if (!kelvaro::PhasesArePasses(scheme)) {
        // The phase number is clamped to the pass count, so the heading never reads a phase beyond
        // the total.
        return QCoreApplication::translate("StepNarration", "Фаза %1 из %2")
            .arg(std::min(state.Pass, record.Passes()))
            .arg(record.Passes());
    }
    // Pass numbers are shown as they stand.
    return QCoreApplication::translate("StepNarration", "Проход %1 из %2").arg(state.Pass).arg(record.Passes());
}

QString LevelText(const TSortState& state) {
    // Level 0 has no targets to tell, so the text is empty.
    if (state.Level == 0) {
        return QString();
    }
    QStringList targets;
    QStringList dummies;
    // The loop starts at index 1, leaving out file 0. A file without a TargetDummies entry counts
    // 0 dummies: Targets {x, 5, 3} with TargetDummies {0, 1} read "5 and 3" runs and "1 and 0"
    // dummies.
    for (std::size_t f = 1; f < state.Targets.size(); ++f) {
        targets.append(QString::number(state.Targets[f]));
        dummies.append(QString::number(f < state.TargetDummies.size() ? state.TargetDummies[f] : 0));
    }
    return QCoreApplication::translate("StepNarration", "уровень %1: %2 серий, фиктивных %3")
        .arg(state.Level)
        .arg(AndList(targets), AndList(dummies));
}

QString StatusText(const kelvaro::TSortRecord& record, const TSortState& state, bool quarterMemory) {
    const kelvaro::TMergeScheme scheme = record.Method().Scheme;
    const kelvaro::TSchemeRow* row = kelvaro::FindScheme(scheme);
    // A scheme that deals every pass tells its distribution as a part of the pass.
    const bool ownSteps = row != nullptr && !row->DealsEveryPass;
    const int runs = int(state.RunCount);
    QString status;
    // The branches are tested in order. The own distribution and copy come first, then dummy runs,
    // then phases that are not passes, then passes told by run count, and finally passes told by a
    // fixed run length.
    if (ownSteps && state.Phase == TSortPhase::Distribution && state.Level > 0) {
        // A perfect distribution names its level and each file's runs at it.
        status = QCoreApplication::translate("StepNarration", "Распределение, %1 · %n серий · вызов %2 из %3", nullptr,
                                             runs)
                     .arg(LevelText(state))
                     .arg(state.CallsDone)
                     .arg(record.CallSteps());
    } else if (ownSteps && state.Phase == TSortPhase::Distribution) {
        status = QCoreApplication::translate("StepNarration", "Распределение · %n серий · вызов %1 из %2", nullptr,
                                             runs)
                     .arg(state.CallsDone)
                     .arg(record.CallSteps());
    } else if (ownSteps && state.Phase == TSortPhase::Copy) {
        status = QCoreApplication::translate("StepNarration", "Копирование в %1 · вызов %2 из %3")
                     .arg(FileLabel(0))
                     .arg(state.CallsDone)
                     .arg(record.CallSteps());
    } else if (const std::uint64_t dummies = DummiesOf(state); ownSteps && dummies > 0) {
        // The real runs and the dummy ones counted apart.
        status = QCoreApplication::translate("StepNarration", "%1 · %n серий и %2 фиктивных · вызов %3 из %4", nullptr,
                                             int(state.RunCount - dummies))
                     .arg(PhaseHeading(record, state))
                     .arg(dummies)
                     .arg(state.CallsDone)
                     .arg(record.CallSteps());
    } else if (!kelvaro::PhasesArePasses(scheme)) {
        status = QCoreApplication::translate("StepNarration", "Фаза %1 из %2 · %n серий · вызов %3 из %4", nullptr,
                                             runs)
                     .arg(std::min(state.Pass, record.Passes()))
                     .arg(record.Passes())
                     .arg(state.CallsDone)
                     .arg(record.CallSteps());
    } else if (state.RunLength == 0 || ownSteps) {  // the pass's runs come from the data, or are told by count
        // Passes whose runs come from the data, or from a scheme with its own steps, are told by
        // count rather than by length.
        status = QCoreApplication::translate("StepNarration", "Проход %1 из %2 · %n серий · вызов %3 из %4", nullptr,
                                             runs)
                     .arg(state.Pass)
                     .arg(record.Passes())
                     .arg(state.CallsDone)
                     .arg(record.CallSteps());
    } else {
        // The remaining passes have a fixed run length, which is told instead of a count.
        status = QCoreApplication::translate("StepNarration", "Проход %1 из %2 · длина серии %3 · вызов %4 из %5")
                     .arg(state.Pass)
                     .arg(record.Passes())
                     .arg(state.RunLength)
                     .arg(state.CallsDone)
                     .arg(record.CallSteps());
    }
    // The memory note is appended after whichever branch ran.
    if (quarterMemory) {
        status += QCoreApplication::translate("StepNarration", " · память M = %1, четверть значений")
                      .arg(record.Method().Memory);
    }
    return status;
}

namespace {

// The phase a call of state belongs to, in words; a formation as the method's dialog
// names it.
QString PhaseName(const kelvaro::TSortRecord& record, const TSortState& state) {
    // The formation is named as the method's dialog names it; every phase not listed falls to the
    // default and is told as a merge.
    switch (state.Phase) {
    case TSortPhase::Formation: return InitialRunsNames().value(int(record.Method().Runs));
    case TSortPhase::Distribution:
        return QCoreApplication::translate("StepNarration", "Распределение");
    case TSortPhase::Copy: return QCoreApplication::translate("StepNarration", "Копирование");
    default:
        // A cascade phase's steps: k-way, (k - 1)-way, ... and a copy.
        if (record.Method().Scheme == kelvaro::TMergeScheme::Cascade && !state.Inputs.empty()) {
            // In a cascade a single input means a copy; more inputs give a k-way merge named by
            // their number.
            return state.Inputs.size() == 1
                       ? QCoreApplication::translate("StepNarration", "Копирование")
                       : QCoreApplication::translate("StepNarration", "%1-путевое слияние").arg(state.Inputs.size());
        }
        return QCoreApplication::translate("StepNarration", "Слияние");
    }
}

// What the step's call moved: a value, or a block of them, listed (of a long one the
// first three and the last).
QString MovedText(const TSortCall& call, const TSortState& state) {
    const std::size_t count = state.Moved.size();
    // With at most one value moved, the call's own value is told, so an empty Moved still reads as
    // a number.
    if (count <= 1) {
        return QString::number(call.Value);
    }
    QStringList listed;
    for (std::size_t i = 0; i < count; ++i) {
        // Up to 6 values are listed in full. Beyond that only the first three, an ellipsis and the
        // last are listed: 10 values give 0, 1, 2, …, 9 by index.
        if (count <= 6 || i < 3 || i + 1 == count) {
            listed.append(QString::number(state.Moved[i]));
        } else if (i == 3) {
            listed.append(QStringLiteral("…"));
        }
    }
    return QCoreApplication::translate("StepNarration", "блок из %n значений: %1", nullptr, int(count))
        .arg(listed.join(QStringLiteral(", ")));
}

// A merge's text, and which of its inputs gave it a dummy run where some did.
QString WithDummies(const QString& text, const TSortState& state) {
    // Dummies are named only for a merge that mixes dummy and real inputs; a merge of dummies
    // alone goes through MarkText.
    if (state.Merge.Dummy.empty() || state.Merge.Real.empty()) {
        return text;
    }
    return QCoreApplication::translate("StepNarration", "%1 · фиктивные серии: %2")
        .arg(text, AndList(FileLabels(state.Merge.Dummy)));
}

// A step without a file call: a merge of dummy runs alone, or a phase's end.
QString MarkText(const kelvaro::TSortRecord& record, const TSortState& state) {
    if (state.Mark == kelvaro::TStepMark::DummyMerge) {
        // Each dummy input gives one run; the output is the first output file, or file 0 when
        // there is none.
        QStringList taken;
        for (const int file : state.Merge.Dummy) {
            taken.append(QCoreApplication::translate("StepNarration", "1 из %1").arg(FileLabel(file)));
        }
        const int out = state.Outputs.empty() ? 0 : state.Outputs.front();
        return QCoreApplication::translate("StepNarration", "Слияние фиктивных серий: %1 → фиктивная серия на %2")
            .arg(taken.join(QStringLiteral(", ")), FileLabel(out));
    }
    // Clamped like the phase heading, so the end never names a phase beyond the count.
    const int phase = std::min(state.Pass, record.Passes());
    QString text = state.RanOut.empty()
                       ? QCoreApplication::translate("StepNarration", "Конец фазы %1").arg(phase)
                       : QCoreApplication::translate("StepNarration", "Конец фазы %1: кончились серии на %2")
                             .arg(phase)
                             .arg(AndList(FileLabels(state.RanOut)));
    // With more than one run left and outputs known, the text names where the next phase writes.
    // Otherwise a single run remains: with no outputs the data is sorted, and with outputs that
    // run is copied into the data file.
    if (state.RunCount > 1 && !state.Outputs.empty()) {
        return QCoreApplication::translate("StepNarration", "%1 · следующая фаза пишет на %2")
            .arg(text, AndList(FileLabels(state.Outputs)));
    }
    const QString one = AndList(FileLabels(state.Wrote));
    return state.Outputs.empty()
               ? QCoreApplication::translate("StepNarration", "%1 · одна серия на %2: данные отсортированы").arg(text, one)
               : QCoreApplication::translate("StepNarration", "%1 · одна серия на %2, её копируют в %3")
                     .arg(text, one, FileLabel(0));
}

// The step's read or write: its phase, what it moved, from and to which file, and,
// where a formation or a distribution deals them, the runs (1, 2, ...) of the file its
// values are in.
QString CallText(const kelvaro::TSortRecord& record, const TSortState& state) {
    // The step's own call is the last of its calls; the earlier ones are handled by BeforeCall.
    const TSortCall& call = state.Calls.back();
    const QString phase = PhaseName(record, state);
    const QString file = FileLabel(call.File);
    const std::size_t count = state.Moved.size();
    const QString moved = MovedText(call, state);
    // Positions are in bytes, so dividing by 4 gives the value's index. RunOf counts runs from 0,
    // so 1 is added for display.
    const std::int64_t first = call.Position / 4;
    const auto run = std::int64_t(state.RunOf(call.File, first)) + 1;
    // The last value moved is counted from the first, with at least one value. Position 40 with 5
    // values moved gives values 10 to 14.
    const std::int64_t last = first + std::int64_t(std::max<std::size_t>(1, count)) - 1;
    const auto lastRun = std::int64_t(state.RunOf(call.File, last)) + 1;
    // The text of a call within one run, or of one across several.
    const auto inRuns = [&](const QString& one, const QString& several) {
        // A call whose values span several runs gets the range text; otherwise the single-run text
        // is used.
        return lastRun != run ? several.arg(phase, moved, file).arg(run).arg(lastRun)
                              : one.arg(phase, moved, file).arg(run);
    };
    const bool forming = state.Phase == TSortPhase::Formation;
    const bool reading = call.Kind == TFileCall::Read;
    // A read of fewer than 4 bytes got no whole value, so it is told as the file read to its end.
    if (reading && call.Bytes < 4) {
        return QCoreApplication::translate("StepNarration", "%1: %2 прочитан до конца").arg(phase, file);
    }
    // Reads are numbered by run only in a distribution and in a natural formation, where the runs
    // come from the data as it is read.
    if (reading && (state.Phase == TSortPhase::Distribution ||
                    (forming && record.Method().Runs == kelvaro::TInitialRuns::Natural))) {
        return inRuns(QCoreApplication::translate("StepNarration", "%1: %2 из %3, серия %4"),
                      QCoreApplication::translate("StepNarration", "%1: %2 из %3, серии %4–%5"));
    }
    if (reading) {
        return WithDummies(
            count > 1 ? QCoreApplication::translate("StepNarration", "%1: прочитан %2 из %3").arg(phase, moved, file)
                      : QCoreApplication::translate("StepNarration", "%1: прочитано %2 из %3").arg(phase, moved, file),
            state);
    }
    if (state.Phase == TSortPhase::Distribution || forming) {
        const QString dealt = inRuns(QCoreApplication::translate("StepNarration", "%1: %2 → %3, серия %4"),
                                     QCoreApplication::translate("StepNarration", "%1: %2 → %3, серии %4–%5"));
        // At a level the file's target run count is known, and the runs it still misses will be
        // dummies; the count floors at 0. Target 8 after run 5 leaves 3 missing.
        if (state.Level > 0 && std::size_t(call.File) < state.Targets.size()) {
            // The runs the file still misses at the level: its dummy runs at the end.
            const std::uint64_t target = state.Targets[std::size_t(call.File)];
            const std::uint64_t missing = target > std::uint64_t(lastRun) ? target - std::uint64_t(lastRun) : 0;
            return QCoreApplication::translate("StepNarration", "%1, недостаёт %2").arg(dealt).arg(missing);
        }
        return dealt;
    }
    // Source files are listed once each, in the order they first appear.
    if (!state.MovedFrom.empty()) {
        QStringList sources;
        for (const TValueAt& from : state.MovedFrom) {
            if (!sources.contains(FileLabel(from.File))) {
                sources.append(FileLabel(from.File));
            }
        }
        return WithDummies(QCoreApplication::translate("StepNarration", "%1: %2 из %3 → %4")
                               .arg(phase, moved, sources.join(QStringLiteral(", ")), file),
                           state);
    }
    // A write with no recorded sources names only its target.
    return WithDummies(QCoreApplication::translate("StepNarration", "%1: %2 → %3").arg(phase, moved, file), state);
}

// The rewinds, seeks and truncations that came before the step's read or write: a file
// emptied, or rewound unless it is emptied too, or moved to a position; three or more
// temp files in a row treated alike named as a range. Empty when there were none.
QStringList BeforeCall(const TSortState& state) {
    enum class TBefore { Rewound, Emptied, Moved };
    struct TEntry {
        int File;
        TBefore Kind;
        std::int64_t At;
    };
    std::vector<TEntry> entries;
    // All calls but the last are scanned; the last is the step's own read or write.
    for (std::size_t i = 0; i + 1 < state.Calls.size(); ++i) {
        const TSortCall& c = state.Calls[i];
        const auto same = [&c](TBefore kind) {
            return [&c, kind](const TEntry& e) { return e.File == c.File && e.Kind == kind; };
        };
        // In-memory sorts touch no file and are skipped.
        if (c.InMemory) {
            continue;
        }
        if (c.Kind == TFileCall::Truncate) {
            // An emptied file starts from its beginning anyway, so its earlier rewind entry is
            // dropped and only the emptying is told.
            entries.erase(std::remove_if(entries.begin(), entries.end(), same(TBefore::Rewound)), entries.end());
            entries.push_back({c.File, TBefore::Emptied, 0});
        } else if (c.Kind == TFileCall::Seek && c.Position > 0) {
            entries.push_back({c.File, TBefore::Moved, c.Position / 4});
        } else if (std::none_of(entries.begin(), entries.end(), same(TBefore::Emptied)) &&
                   std::none_of(entries.begin(), entries.end(), same(TBefore::Rewound))) {
            entries.push_back({c.File, TBefore::Rewound, 0});
        }
    }
    QStringList before;
    for (std::size_t i = 0; i < entries.size();) {
        std::size_t end = i + 1;
        // Only temp files (number above 0) that are emptied or rewound alike, with numbers rising
        // by one, are grouped; moves are never grouped.
        while (end < entries.size() && entries[i].File > 0 && entries[i].Kind != TBefore::Moved &&
               entries[end].Kind == entries[i].Kind && entries[end].File == entries[end - 1].File + 1) {
            ++end;
        }
        const TEntry& e = entries[i];
        const QString name = FileLabel(e.File);
        // Three or more grouped files are named as a range, so 1, 2, 3 emptied read as one line; a
        // pair stays as two entries.
        if (end - i >= 3) {
            const QString range =
                QCoreApplication::translate("StepNarration", "%1 … %2").arg(name, FileLabel(entries[end - 1].File));
            before.append(e.Kind == TBefore::Emptied
                              ? QCoreApplication::translate("StepNarration", "%1 очищены").arg(range)
                              : QCoreApplication::translate("StepNarration", "%1 с начала").arg(range));
            i = end;
            continue;
        }
        before.append(e.Kind == TBefore::Emptied
                          ? QCoreApplication::translate("StepNarration", "%1 очищен").arg(name)
                      : e.Kind == TBefore::Moved
                          ? QCoreApplication::translate("StepNarration", "%1 с позиции %2").arg(name).arg(e.At)
                          : QCoreApplication::translate("StepNarration", "%1 с начала").arg(name));
        ++i;
    }
    return before;
}

}  // namespace

QString OperationText(const kelvaro::TSortRecord& record, const TSortState& state) {
    // Mark steps come first, because they carry no call of their own.
    if (state.Mark != kelvaro::TStepMark::None) {
        return MarkText(record, state);
    }
    // A state without calls is the one before sorting, when all the data is still in file 0.
    if (state.Calls.empty()) {
        return QCoreApplication::translate("StepNarration", "Перед сортировкой: данные в %1").arg(FileLabel(0));
    }
    const TSortCall& call = state.Calls.back();
    if (call.InMemory) {
        return QCoreApplication::translate("StepNarration", "Сортировка в памяти: %n значений", nullptr,
                                           int(call.Count()));
    }
    const QString text = CallText(record, state);
    const QStringList before = BeforeCall(state);
    // The preparations are appended after the call's text, separated by a dot.
    return before.isEmpty() ? text : text + QStringLiteral(" · ") + before.join(QStringLiteral(", "));
}

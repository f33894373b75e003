/*
 * Builds the text listing of one sort, along one of two paths chosen by TraceSort. A small sort is
 * recorded and SortTraceText walks every recorded step: it writes a heading each time the phase
 * heading changes, then the step's operation, and the files with their values after the
 * distribution and after each pass. A large sort is heard live by TSortTraceObserver. PassDone and
 * CopyDone mark an end as pending, and the next SchemeStep stores the tapes it reports; Text then
 * renders those snapshots as grouped run lengths only. Both paths share ListFiles and FileLine,
 * which get no contents on the observer path.
 */
#include "SortTrace.h"

#include "MethodTable.h"
#include "StepNarration.h"

#include <QCoreApplication>
#include <algorithm>

using kelvaro::TSortPhase;
using kelvaro::TSortState;
using kelvaro::TTapeRuns;

namespace {

// True only when the scheme is in the table and its row does not deal every pass, so the
// distribution and the copy are steps of their own; a scheme missing from the table counts as
// false.
bool OwnSteps(const kelvaro::TSortMethod& method) {
    const kelvaro::TSchemeRow* row = kelvaro::FindScheme(method.Scheme);
    return row != nullptr && !row->DealsEveryPass;
}

// The test is written as i - from < count rather than i < from + count, so the default SIZE_MAX
// cannot overflow. A start at or past the end gives an empty string.
QString Values(const std::vector<std::int32_t>& values, std::size_t from = 0, std::size_t count = SIZE_MAX) {
    QStringList listed;
    for (std::size_t i = from; i < values.size() && i - from < count; ++i) {
        listed.append(QString::number(values[i]));
    }
    return listed.join(QLatin1Char(' '));
}

// The phase of a sort heard by its observer named as the window's status line names
// it: the same words.
QString PhaseHeadingOf(const kelvaro::TSortMethod& method, std::int32_t phase, std::int32_t phases) {
    // Mirrors PhaseHeading but takes the phase count from the caller, because the observer has no
    // record to ask.
    return kelvaro::PhasesArePasses(method.Scheme)
               ? QCoreApplication::translate("StepNarration", "Проход %1 из %2").arg(phase).arg(phases)
               : QCoreApplication::translate("StepNarration", "Фаза %1 из %2").arg(phase).arg(phases);
}

// A file's line after a phase: its runs (the values, run by run, of the runs still to
// be read: the file's last ones), its dummy runs counted.
QString FileLine(int file, const TTapeRuns& tape, const std::vector<std::int32_t>* contents) {
    const QString name = FileLabel(file);
    // A file with neither real runs nor dummy runs gets the one-word empty line.
    if (tape.Dummies == 0 && tape.Lengths.empty()) {
        return QStringLiteral("    ") + QCoreApplication::translate("SortTrace", "%1: пуст").arg(name);
    }
    QString runs;
    if (contents != nullptr) {
        std::uint64_t total = 0;
        for (const std::uint64_t length : tape.Lengths) {
            total += length;
        }
        // The runs still to be read are the file's last total values, so listing starts that far
        // from the end; min clamps the start to 0 when the lengths add up to more than the file
        // holds. Example: 10 values and lengths {3, 2} give total 5 and a start at 5, so the runs
        // are values 5–7 and 8–9.
        std::size_t at = contents->size() - std::min<std::size_t>(contents->size(), std::size_t(total));
        QStringList grouped;
        for (const std::uint64_t length : tape.Lengths) {
            grouped.append(QStringLiteral("[%1]").arg(Values(*contents, at, std::size_t(length))));
            at += std::size_t(length);
        }
        runs = grouped.join(QLatin1Char(' '));
    } else {
        // Without contents only the lengths can be shown.
        runs = GroupedLengths(tape.Lengths);
    }
    QString line = QStringLiteral("    ") +
                   QCoreApplication::translate("SortTrace", "%1: %n серий", nullptr, int(tape.Lengths.size())).arg(name);
    // Runs are empty when a file holds dummies alone; the colon is then left out.
    if (!runs.isEmpty()) {
        line += QStringLiteral(": ") + runs;
    }
    if (tape.Dummies > 0) {
        line += QCoreApplication::translate("SortTrace", ", фиктивных %1").arg(tape.Dummies);
    }
    return line;
}

void ListFiles(QStringList& lines, const std::vector<TTapeRuns>& tapes, const TSortState* state) {
    // With no tapes even the header line is skipped.
    if (tapes.empty()) {
        return;
    }
    lines.append(QStringLiteral("  ") + QCoreApplication::translate("SortTrace", "Файлы после неё:"));
    for (std::size_t f = 0; f < tapes.size(); ++f) {
        // Values are shown only when a state is given and has contents for that file; the observer
        // passes null.
        const std::vector<std::int32_t>* contents =
            state != nullptr && f < state->Contents.size() ? &state->Contents[f] : nullptr;
        lines.append(FileLine(int(f), tapes[f], contents));
    }
}

}  // namespace

// Groups only adjacent equal lengths, so {8, 8, 5, 8} gives "2 × 8, 1 × 5, 1 × 8". An empty vector
// gives an empty string.
QString GroupedLengths(const std::vector<std::uint64_t>& lengths) {
    QStringList groups;
    for (std::size_t i = 0; i < lengths.size();) {
        std::size_t end = i + 1;
        while (end < lengths.size() && lengths[end] == lengths[i]) {
            ++end;
        }
        groups.append(QStringLiteral("%1 × %2").arg(end - i).arg(lengths[i]));
        i = end;
    }
    return groups.join(QStringLiteral(", "));
}

QString SortTraceText(const kelvaro::TSortRecord& record) {
    QStringList lines;
    lines.append(QCoreApplication::translate("SortTrace", "Ход сортировки: %n значений", nullptr, int(record.Data().size())));
    lines.append(QCoreApplication::translate("SortTrace", "Данные до сортировки: %1").arg(Values(record.Data())));
    const bool own = OwnSteps(record.Method());
    // The distribution ends on the step just before pass 1 starts. When the scheme has no own
    // distribution or there are no passes, the value is -1, which no step (steps start at 1) can
    // match.
    const std::int64_t distributed = own && record.Passes() > 0 ? record.PassStart(1) - 1 : -1;
    QString heading;
    TSortState state;
    for (std::int64_t step = 1; step <= record.Steps(); ++step) {
        state = record.StateAt(step);
        const QString now = PhaseHeading(record, state);
        // A heading is written only when it differs from the previous one, preceded by a blank
        // line.
        if (now != heading) {
            heading = now;
            lines.append(QString());
            lines.append(heading);
        }
        lines.append(QStringLiteral("  %1. %2").arg(step).arg(OperationText(record, state)));
        // The files are listed after that step only if the step still belongs to the distribution
        // phase.
        if (step == distributed && state.Phase == TSortPhase::Distribution) {
            ListFiles(lines, record.TapesAfter(0), &state);
        }
        // Every pass whose end falls on this step lists the files as they stand after it.
        for (std::int32_t pass = 1; pass <= record.Passes(); ++pass) {
            if (record.PassEnd(pass) == step) {
                ListFiles(lines, record.TapesAfter(pass), &state);
            }
        }
    }
    lines.append(QString());
    // The sorted data is read from the first file's contents at the last step.
    lines.append(QCoreApplication::translate("SortTrace", "Данные после сортировки: %1").arg(Values(record.StateAt(record.Steps()).Contents.front())));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

TSortTraceObserver::TSortTraceObserver(std::int64_t values, const kelvaro::TSortMethod& method)
    : TSortObserver(std::uint64_t(1) << 62), Values_(values), Method_(method) {}

void TSortTraceObserver::RunsFormed(const kelvaro::TRunLengths& runs) {
    // Stores the initial runs' lengths; FormedTold_ makes Text use them instead of a single run of
    // all the values.
    Formed_.resize(std::size_t(runs.Count()));
    for (std::uint64_t j = 0; j < runs.Count(); ++j) {
        Formed_[std::size_t(j)] = runs.Length(j);
    }
    FormedTold_ = true;
}

void TSortTraceObserver::SchemeStep(kelvaro::TSchemeStep step, const std::vector<int>& /*outputs*/,
                                    const std::vector<TTapeRuns>& tapes) {
    // The tapes reported at the first scheme step after a distribution are the files as the
    // distribution left them, so they are stored as its entry. Last_ starts at Done, so the first
    // call never stores one.
    if (Last_ == kelvaro::TSchemeStep::Distribution && OwnSteps(Method_)) {
        Listed_.push_back({TListed::TKind::Distribution, 0, tapes});
    }
    // A pass or copy end heard since the last scheme step is stored with the tapes of this step,
    // after any distribution entry.
    if (Pending_) {
        Listed_.push_back({PendingKind_, Phases_, tapes});
        Pending_ = false;
    }
    Last_ = step;
}

void TSortTraceObserver::PassDone(std::int32_t pass) {
    // Phases_ keeps the latest pass number; it numbers this entry and, in Text, serves as the
    // total.
    Phases_ = pass;
    Pending_ = true;
    PendingKind_ = TListed::TKind::Phase;
}

void TSortTraceObserver::CopyDone() {
    // Phases_ is left as it is, so a copy does not change the phase count.
    Pending_ = true;
    PendingKind_ = TListed::TKind::Copy;
}

QString TSortTraceObserver::Text() const {
    QStringList lines;
    // The plural form takes an int, so the count is clamped to INT32_MAX.
    const int values = int(std::min<std::int64_t>(Values_, INT32_MAX));
    lines.append(QCoreApplication::translate("SortTrace", "Ход сортировки: %n значений", nullptr, values));
    lines.append(QCoreApplication::translate("SortTrace", "Больше %1 значений: после каждой фазы длины серий каждого файла (серий × значений)")
                     .arg(MostTracedValues));
    lines.append(QCoreApplication::translate("SortTrace", "Данные до сортировки: серии %1")
                     .arg(FormedTold_ ? GroupedLengths(Formed_) : GroupedLengths({std::uint64_t(Values_)})));
    for (const TListed& listed : Listed_) {
        lines.append(QString());
        switch (listed.Kind) {
        case TListed::TKind::Distribution:
            lines.append(QCoreApplication::translate("StepNarration", "Распределение"));
            break;
        case TListed::TKind::Copy:
            lines.append(QCoreApplication::translate("StepNarration", "Копирование в %1").arg(FileLabel(0)));
            break;
        // Every phase is headed "of Phases_", the last pass number heard.
        case TListed::TKind::Phase: lines.append(PhaseHeadingOf(Method_, listed.Phase, Phases_)); break;
        }
        ListFiles(lines, listed.Tapes, nullptr);
    }
    lines.append(QString());
    // After sorting, all the values form one run.
    lines.append(QCoreApplication::translate("SortTrace", "Данные после сортировки: серии %1").arg(GroupedLengths({std::uint64_t(Values_)})));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString TraceSort(kelvaro::TFileStream& stream, const std::string& tempFolder, const kelvaro::TSortMethod& method) {
    // Each value takes 4 bytes of the stream.
    const std::int64_t values = stream.Size() / 4;
    if (values <= MostTracedValues) {
        return SortTraceText(kelvaro::RecordSort(stream, tempFolder, method));
    }
    TSortTraceObserver observer(values, method);
    kelvaro::SortWithMethod(stream, method, &observer, tempFolder);
    return observer.Text();
}

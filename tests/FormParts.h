// The window's widgets and menu entries as the tests and benchmarks reach them: found
// by their object names (each the name it has in the window's code), the way a user's
// tools find them, not through the window's members.
#pragma once

#include "Panel.h"
#include "SaveDialog.h"
#include "SavePictureDialog.h"
#include "SortStepWindow.h"
#include "SpinEdit.h"
#include "UnitMain.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QString>

// A part of a window or a dialog, found by its object name as a user's tools would
// find it; none when it has no such part (now).
template <class T>
T* Part(const QObject& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

struct TFormParts {
    TRunThread* Worker;  // the run's worker, whose signals a test follows
    TPanel* Panel1;
    TPanel* Panel2;
    TPanel* Panel3;
    QPushButton* BitBtnSaveChartBmp;
    QPlainTextEdit* MemoData;
    QLabel* Label1;
    QLabel* Label2;
    TSpinEdit* SpinEditStep;
    TSpinEdit* SpinEditTestsCount;
    QCheckBox* CheckBoxEnableAnimation;
    QPushButton* ButtoStartTest;
    QProgressBar* ProgressRun;
    QMenu* ChartViewMenu;
    QAction* ActionCopyTable;
    QAction* ActionSaveTableCsv;
    QAction* ActionLogScale;
    QAction* ActionShowAll;
    QAction* ActionKeepRuns;
    QMenu* ChartMenu;
    QAction* ActionSortMethod;
    QAction* ActionSortSteps;
    QAction* ActionLastPhases;  // "Фазы последнего теста…"
    QAction* ActionSaveReport;
    QAction* ActionPrint;
    QCheckBox* CheckBoxWorstData;
    TSortStepWindow* SortStepWindow;  // none before it is first opened
    QList<QAction*> ActionsChartView;  // the entries of ChartViewMenu, in the order of AllChartViews
    // The save dialogs while they are open, none otherwise.
    TSavePictureDialog* SavePictureDialogChart;
    TSaveDialog* SaveTableDialog;
    TSaveDialog* SaveReportDialog;
};

// The parts of form as they stand now (a dialog only while it is open).
inline TFormParts Ui(const TFormKelvaro& form) {
    TFormParts parts{};
    parts.Worker = Part<TRunThread>(form, "Worker");
    parts.Panel1 = Part<TPanel>(form, "Panel1");
    parts.Panel2 = Part<TPanel>(form, "Panel2");
    parts.Panel3 = Part<TPanel>(form, "Panel3");
    parts.BitBtnSaveChartBmp = Part<QPushButton>(form, "BitBtnSaveChartBmp");
    parts.MemoData = Part<QPlainTextEdit>(form, "MemoData");
    parts.Label1 = Part<QLabel>(form, "Label1");
    parts.Label2 = Part<QLabel>(form, "Label2");
    parts.SpinEditStep = Part<TSpinEdit>(form, "SpinEditStep");
    parts.SpinEditTestsCount = Part<TSpinEdit>(form, "SpinEditTestsCount");
    parts.CheckBoxEnableAnimation = Part<QCheckBox>(form, "CheckBoxEnableAnimation");
    parts.ButtoStartTest = Part<QPushButton>(form, "ButtoStartTest");
    parts.ProgressRun = Part<QProgressBar>(form, "ProgressRun");
    parts.ChartViewMenu = Part<QMenu>(form, "ChartViewMenu");
    parts.ActionCopyTable = Part<QAction>(form, "ActionCopyTable");
    parts.ActionSaveTableCsv = Part<QAction>(form, "ActionSaveTableCsv");
    parts.ActionLogScale = Part<QAction>(form, "ActionLogScale");
    parts.ActionShowAll = Part<QAction>(form, "ActionShowAll");
    parts.ActionKeepRuns = Part<QAction>(form, "ActionKeepRuns");
    parts.ChartMenu = Part<QMenu>(form, "ChartMenu");
    parts.ActionSortMethod = Part<QAction>(form, "ActionSortMethod");
    parts.ActionSortSteps = Part<QAction>(form, "ActionSortSteps");
    parts.ActionLastPhases = Part<QAction>(form, "ActionLastPhases");
    parts.ActionSaveReport = Part<QAction>(form, "ActionSaveReport");
    parts.ActionPrint = Part<QAction>(form, "ActionPrint");
    parts.CheckBoxWorstData = Part<QCheckBox>(form, "CheckBoxWorstData");
    parts.SortStepWindow = form.findChild<TSortStepWindow*>();
    parts.SavePictureDialogChart = Part<TSavePictureDialog>(form, "SavePictureDialogChart");
    parts.SaveTableDialog = Part<TSaveDialog>(form, "SaveTableDialog");
    parts.SaveReportDialog = Part<TSaveDialog>(form, "SaveReportDialog");
    if (parts.ChartViewMenu != nullptr) {
        parts.ActionsChartView = parts.ChartViewMenu->actions();
    }
    return parts;
}

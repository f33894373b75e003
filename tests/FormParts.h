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

struct TFormParts {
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
#define KELVARO_FIND(Type, Name) parts.Name = form.findChild<Type*>(QStringLiteral(#Name))
    KELVARO_FIND(TPanel, Panel1);
    KELVARO_FIND(TPanel, Panel2);
    KELVARO_FIND(TPanel, Panel3);
    KELVARO_FIND(QPushButton, BitBtnSaveChartBmp);
    KELVARO_FIND(QPlainTextEdit, MemoData);
    KELVARO_FIND(QLabel, Label1);
    KELVARO_FIND(QLabel, Label2);
    KELVARO_FIND(TSpinEdit, SpinEditStep);
    KELVARO_FIND(TSpinEdit, SpinEditTestsCount);
    KELVARO_FIND(QCheckBox, CheckBoxEnableAnimation);
    KELVARO_FIND(QPushButton, ButtoStartTest);
    KELVARO_FIND(QProgressBar, ProgressRun);
    KELVARO_FIND(QMenu, ChartViewMenu);
    KELVARO_FIND(QAction, ActionCopyTable);
    KELVARO_FIND(QAction, ActionSaveTableCsv);
    KELVARO_FIND(QAction, ActionLogScale);
    KELVARO_FIND(QAction, ActionShowAll);
    KELVARO_FIND(QAction, ActionKeepRuns);
    KELVARO_FIND(QMenu, ChartMenu);
    KELVARO_FIND(QAction, ActionSortMethod);
    KELVARO_FIND(QAction, ActionSortSteps);
    KELVARO_FIND(QAction, ActionSaveReport);
    KELVARO_FIND(QAction, ActionPrint);
    KELVARO_FIND(QCheckBox, CheckBoxWorstData);
    parts.SortStepWindow = form.findChild<TSortStepWindow*>();
    KELVARO_FIND(TSavePictureDialog, SavePictureDialogChart);
    KELVARO_FIND(TSaveDialog, SaveTableDialog);
    KELVARO_FIND(TSaveDialog, SaveReportDialog);
#undef KELVARO_FIND
    if (parts.ChartViewMenu != nullptr) {
        parts.ActionsChartView = parts.ChartViewMenu->actions();
    }
    return parts;
}

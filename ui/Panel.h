// The window's strips.
#pragma once

#include <QFrame>

// A raised panel with a one-pixel bevel, as the window's strips are.
class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent);
};

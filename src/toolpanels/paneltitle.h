#pragma once

#include <QMargins>

class CWidgetText;
class QVBoxLayout;
class QWidget;

// The start of most tool panels: the panel's own column (16 pixels from the
// top) opened by the caption in a row of its own.
struct PanelTitle
{
    QVBoxLayout *layout = nullptr;
    CWidgetText *label = nullptr;
};

PanelTitle addPanelTitle(QWidget *panel, int spacing, const QMargins &titleMargins = QMargins(24, 0, 24, 0));

#pragma once

#include "uilib/widgets/cpanel.h"

#include <QMap>
#include <QScopedPointer>

class AbstractTool;

// The editor's right-hand column: the panel of the current tool above the
// layer list, in a splitter whose position is kept across runs. It tells
// panels when they become and stop being the visible one.
class SideBar : public CPanel
{
    Q_OBJECT
public:
    explicit SideBar(QWidget *parent = nullptr);
    ~SideBar() override;

    // Files the panel under its tool; the stack takes it over.
    void addTool(AbstractTool *panel);
    // A tool without a panel shows the empty page.
    void setTool(int tool);
    // 0 while the empty page is shown.
    int currentTool() const;
    // Ascending tool order.
    QMap<int, AbstractTool *> tools() const;
    void retranslate();

    // The side bar inside the main window, or null.
    static QWidget *find();

private:
    // Where no split is stored and the user moved none: the layer list gets
    // at least three rows, the panels above it the rest up to their size hint.
    void placeSplit();

    class Private;
    QScopedPointer<Private> d;
};

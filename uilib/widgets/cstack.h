#pragma once

#include <QStackedWidget>

// A stacked widget whose size hints may follow the current page instead of
// the largest one, separately for widths and heights.
class CStack : public QStackedWidget
{
    Q_OBJECT

public:
    explicit CStack(QWidget *parent = nullptr);
    ~CStack() override;

    // Qt::Horizontal picks the width flag, anything else the height flag.
    // Sets the flag of both hints.
    void setSizeFromAllPages(Qt::Orientation orientation, bool allPages);
    bool sizeFromAllPages(Qt::Orientation orientation) const;
    // The minimum hint alone: with the size hint from all pages and the
    // minimum from the current one, the stack keeps its width in a layout
    // when the page changes, yet a hidden page's minimum never holds it wide.
    void setMinimumSizeFromAllPages(Qt::Orientation orientation, bool allPages);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    static QSize combine(QSize all, QSize page, bool widthFromAll, bool heightFromAll);

    struct Private;
    Private *d;
};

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
    void setSizeFromAllPages(Qt::Orientation orientation, bool allPages);
    bool sizeFromAllPages(Qt::Orientation orientation) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize combine(QSize all, QSize page) const;

    struct Private;
    Private *d;
};

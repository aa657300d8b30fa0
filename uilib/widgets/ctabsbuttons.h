#pragma once

#include <QColor>
#include <QWidget>

class CAnimationInactive;
class CButtonGroup;
class QVariantAnimation;

// A transparent layer over a row of tab buttons that draws the selection
// bar under the group's checked button and runs it there with the leading
// edge ahead of the trailing one. Bar mode 0: a bar along the bottom;
// otherwise a highlight as tall as the button.
class CTabsButtons : public QWidget
{
    Q_OBJECT

public:
    CTabsButtons(QWidget *parent, CButtonGroup *group, int barMode);
    ~CTabsButtons() override;

    void setBarRadius(int radius);
    void setBarHeight(int height);
    void setColor(const QColor &color);
    void updateBar(bool animated);

    // The current x positions of the bar's left and right edges.
    int leftEdge() const;
    int rightEdge() const;
    QVariantAnimation *leftEdgeAnimation() const;
    QVariantAnimation *rightEdgeAnimation() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Private;
    Private *d;
};

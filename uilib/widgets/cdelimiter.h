/*
 * Declares a separator widget whose extent sets the room it takes in a layout, while offset and
 * margins place the line within that room.
 */
#pragma once

#include <QWidget>

#include "uilib/style/cdrawable.h"

class CAnimationInactive;

// A thin separator line with margins and an offset, snapped to device
// pixels and dimmed when disabled.
class CDelimiter : public QWidget, public CDrawable
{
    Q_OBJECT

public:
    CDelimiter(int styleType, Qt::Orientation orientation, QWidget *parent = nullptr);
    ~CDelimiter() override;

    void setColor(const QColor &color);
    void setExtent(int extent);
    // Measured from the top for a horizontal line and from the left for a vertical one.
    void setLineOffset(int offset);
    void setStartMargin(int margin);
    void setEndMargin(int margin);

    QColor color() const;
    int extent() const;
    int lineOffset() const;
    int startMargin() const;
    int endMargin() const;
    Qt::Orientation orientation() const;
    CAnimationInactive *disabledAnimation() const;

    QSize sizeHint() const override;
    void applyStyle() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Private;
    Private *d;
};

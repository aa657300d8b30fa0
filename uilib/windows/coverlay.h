#pragma once

#include <QWidget>

#include "uilib/style/cdrawable.h"

// A child that covers its parent with a translucent colour, fading in when
// shown and out when hidden; a window blocked by a modal one shows it.
class COverlay : public QWidget, public CDrawable
{
    Q_OBJECT

public:
    explicit COverlay(QWidget *parent);
    ~COverlay() override;

    // Starts the fade; the real visibility follows the fade's progress.
    void setVisible(bool visible) override;
    void applyStyle() override;

    QColor color() const;
    double progress() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class Private;
    Private *d;
};

#pragma once

#include "uilib/windows/cwindowpopup.h"

#include <QColor>
#include <QScopedPointer>

// The colour pop-up: a palette of fourteen colours, a saturation and value
// square with a hue slider, and hexadecimal and red, green and blue input.
// Every change made in it is reported at once, so the edited object follows
// live; Escape returns to the colour it had when it was shown.
class ColorDialog : public CWindowPopup
{
    Q_OBJECT

public:
    explicit ColorDialog(QWidget *parent = nullptr);
    ~ColorDialog() override;

    // Shows a colour without reporting it.
    void setColor(const QColor &color);
    QColor color() const;

    static QList<QColor> paletteColors();

    void updateTexts() override;
    void retranslate();

signals:
    void colorSelected(const QColor &color);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Shows the colour, then reports it.
    void select(const QColor &color);

    class Private;
    QScopedPointer<Private> d;
};

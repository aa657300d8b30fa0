#pragma once

#include "uilib/widgets/cbutton.h"

#include <QColor>
#include <QScopedPointer>

// A swatch: a filled circle in its colour, or a crossed-out circle for a
// transparent or invalid colour.
class ColorButton : public CButton
{
    Q_OBJECT

public:
    ColorButton(int styleType, QWidget *parent = nullptr, bool deferStyle = false);
    ~ColorButton() override;

    void setColor(const QColor &color);
    QColor color() const;

    // The button takes no presses of its own and reports every release over
    // it as a click, so that it opens something also while checked.
    void setAlwaysClickable(bool always);
    bool isAlwaysClickable() const;

    void applyStyle() override;

protected:
    bool event(QEvent *e) override;
    void paint(CPainter &painter) override;

private:
    class Private;
    QScopedPointer<Private> d;
};

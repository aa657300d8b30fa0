#pragma once

#include "uilib/paint/cbuttondraw.h"
#include "uilib/style/cdrawable.h"
#include "uilib/widgets/cwidgetbase.h"

class CAnimationWidget;
class CButtonGroup;
class CPainter;

// The library's clickable control. It runs its own press/release state
// machine: a click is a left press and a release over the button, and both
// clicked() and toggled() arrive later from the event loop, never from inside
// the mouse event or the setter.
class CButton : public CWidgetBase, public CButtonDraw, public CDrawable
{
    Q_OBJECT

public:
    CButton(int styleType, const QString &iconPath, QWidget *parent = nullptr, bool deferStyle = false);
    CButton(int styleType, QWidget *parent = nullptr, bool deferStyle = false);
    explicit CButton(QWidget *parent = nullptr);
    ~CButton() override;

    using QWidget::font;
    using QWidget::rect;
    using QWidget::update;

    void setCheckable(bool checkable);
    bool isCheckable() const;
    void setChecked(bool checked);
    void setCheckedSilently(bool checked);
    bool isChecked() const;
    // A checked button that the user cannot uncheck.
    void setStickyChecked(bool sticky);
    // A checkable button that also clicks, even while checked and sticky.
    void setAlwaysClickable(bool always);
    // Presses, releases and moves go to the parent widget.
    void setIgnoreMouse(bool ignore);
    // While the left button is held the button stays pressed wherever the cursor goes.
    void setKeepPressed(bool keep);
    bool isDown() const;
    bool isHovered() const;

    void setButtonGroup(CButtonGroup *group);
    CAnimationWidget *animation() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    void sizeHintChanged(const QVariant &newValue) override;
    void applyStyle() override;

signals:
    void clicked();
    void toggled(bool checked);
    void hovered();
    void leaved();

protected:
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void enterEvent(QEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

    // Paints box and content; subclasses draw more after or instead of it.
    virtual void paint(CPainter &painter);

private:
    bool handlePress(QMouseEvent *e);
    bool handleRelease(QMouseEvent *e);
    bool handleMove(QMouseEvent *e);
    void setHoveredState(bool hovered);
    void updateAnimation();
    void setupStyle();

    class Private;
    Private *d;
};

#pragma once

#include "uilib/paint/cpaneldraw.h"
#include "uilib/style/cdrawable.h"
#include "uilib/widgets/cwidgetbase.h"

class CAnimationWidget;

// The themed container: paints the library's box model with colours blended
// by an animator that follows its enabled state, and is re-themed on every
// theme change. Children are placed by whatever layout its owner sets.
class CPanel : public CWidgetBase, public CPanelDraw, public CDrawable
{
public:
    explicit CPanel(int styleType, QWidget *parent = nullptr, bool deferStyle = false);
    // Not themed (style type -1).
    explicit CPanel(QWidget *parent, bool deferStyle = false);
    ~CPanel() override;

    CAnimationWidget *animation() const;

    void applyStyle() override;

    // Both bases have these; the widget's are meant on a panel.
    using QWidget::minimumSizeHint;
    using QWidget::rect;
    using QWidget::sizeHint;
    using QWidget::update;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

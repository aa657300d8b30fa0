#pragma once

#include <QColor>
#include <QMargins>
#include <QSize>
#include <QSizePolicy>

#include "uilib/style/statecolors.h"

class CButtonDraw;
class QWidget;
class Style;

// The vocabulary of the button set-up table: the theme's colours and overlays,
// state sets written as the table writes them, and every painter and widget
// setting a set-up may change. Widget settings are skipped for a painter
// without a widget.
class ButtonLook
{
public:
    ButtonLook(Style *theme, CButtonDraw *painter);

    QColor r(int role) const;
    QColor text() const;
    QColor secondaryText() const;
    // A colour role composited over white, or over another role.
    QColor overWhite(int role) const;
    QColor over(int baseRole, int role) const;
    const QColor hov;
    const QColor prs;

    static StateColors set(const QColor &n, const QColor &h, const QColor &p, const QColor &d,
                           const QColor &c, const QColor &ch, const QColor &cp, const QColor &cd);
    static StateColors both(const QColor &n, const QColor &h, const QColor &p, const QColor &d);
    static StateColors from(const QColor &c);

    StateColors currentFill() const;
    StateColors currentText() const;

    void fill(const StateColors &colors);
    void border(const StateColors &colors);
    void textColors(const StateColors &colors);
    void subText(const StateColors &colors);
    void tint(const StateColors &colors);
    void indicatorColors(const StateColors &colors);
    void borderWidths(int all);
    void borderWidths(int left, int top, int right, int bottom);
    void radius(int all);
    void dash(qreal line, qreal gap, qreal offset);
    void padding(int all);
    void padding(int left, int top, int right, int bottom);
    void margins(int all);
    void margins(int left, int top, int right, int bottom);
    void font(int pixelSize, int weight);
    void subFont(int pixelSize, int weight);
    void icon(const QString &path);
    void iconSize(QSize size);
    void iconEdge(Qt::Edge edge);
    void iconGap(int gap);
    void subGap(int gap);
    void subBeside();
    void alignLeft();
    void tinted(bool on);
    void fillInside();
    void indicator(int width, int height, double lineWidth);
    void noIndicator();

    void fixedSize(int width, int height);
    void fixedWidth(int width);
    void fixedHeight(int height);
    void minSize(int width, int height);
    void minSize(QSize size);
    void minWidth(int width);
    void maxHeight(int height);
    void policy(QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical);
    void cursor(Qt::CursorShape shape);
    void checkable();
    // A drop shadow, only when the widget has no effect yet.
    void shadow(int colorRole, int dx, int dy, int blur);

    Style *theme() const;
    CButtonDraw *painter() const;
    QWidget *widget() const;

private:
    Style *m_theme;
    CButtonDraw *m_painter;
    QWidget *m_widget;
};

#ifndef UILIB_STYLE_CPALETTE_H
#define UILIB_STYLE_CPALETTE_H

#include "uilib/animation/animationparams.h"
#include "uilib/style/arrowparams.h"
#include "uilib/style/statecolors.h"

#include <QColor>
#include <QMargins>
#include <QObject>
#include <QSize>
#include <QString>

class CButtonDraw;
class CChadowLine;
class CDelimiter;
class CIcon;
class CLinEdit;
class CPanelDraw;
class CSlider;
class CSpinBoxDraw;
class CTextEdit;
class CWindow;
class QAbstractScrollArea;
class QLabel;
class QScrollBar;
class QWidget;

// The theme: every colour, metric, size, margin, state-colour set, arrow,
// timing and icon path is the answer to an id, and every widget kind is set
// up by one operation. The base class is a complete light theme; derived
// themes answer the ids they know and pass the rest here. Several base
// answers go through the virtual operations again, so overriding one id also
// changes the ids defined through it.
class Cpalette : public QObject
{
    Q_OBJECT
public:
    explicit Cpalette(QObject *parent = nullptr);
    ~Cpalette() override;

    virtual QString styleId() const;
    virtual QString styleName() const;
    virtual QString styleDescription() const;
    virtual bool isDark() const;
    virtual int metric(int id) const;
    virtual double disabledOpacity(int id) const;
    virtual QSize size(int id) const;
    virtual QMargins margins(int id) const;
    virtual QColor color(int role) const;
    virtual StateColors stateColors(int set) const;
    virtual ArrowParams arrowParams(int id) const;
    virtual AnimationParams animationParams(int id) const;
    virtual QString iconPath(int id) const;

    virtual void setupWindow(CWindow *window, int type);
    virtual void setupPanel(CPanelDraw *panel, int type);
    virtual void setupLabel(QLabel *label, int type);
    virtual void setupDelimiter(CDelimiter *delimiter, int type);
    virtual void setupButton(CButtonDraw *button, int type, const QString &iconPath);
    virtual void setupInputFrame(CPanelDraw *frame);
    virtual void setupLineEdit(CLinEdit *lineEdit, int type);
    virtual void setupTextEdit(CTextEdit *textEdit, int type);
    virtual void setupSpinBox(CSpinBoxDraw *spinBox, int type);
    virtual void setupSlider(CSlider *slider, int type);
    // Holds its place among the set-up operations; nothing calls it.
    virtual void reservedSetup(QWidget *widget, int type);
    virtual void setupScrollArea(QAbstractScrollArea *area, int type);
    virtual void setupScrollBar(QScrollBar *scrollBar, int type);
    virtual void applyMenuStyleSheet(QWidget *menu, int type);
    virtual QString menuStyleSheet(int type);
    virtual void setupShadowLine(CChadowLine *line, int type);
    virtual void setupIndicatorIcon(CIcon *icon);

    QColor textColor() const;
    QColor inverseTextColor() const;
    QColor secondaryTextColor() const;
    QColor textColorOn(const QColor &background) const;
    QColor hoverOverlayColor(const QColor &base) const;
    QColor pressedOverlayColor(const QColor &base) const;

private:
    bool countsAsDark(const QColor &c) const;
};

#endif

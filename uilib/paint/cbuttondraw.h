#pragma once

#include <QFont>
#include <QRect>
#include <QRectF>
#include <QString>

#include <memory>

#include "uilib/paint/cpaneldraw.h"
#include "uilib/style/arrowparams.h"
#include "uilib/style/statecolors.h"

class CAnimationWidget;
class CIcon;
class CPainter;

// The content of a button-like widget inside its box: an icon on one side,
// a text, an optional sub-text below or beside it and an optional indicator
// arrow at the right edge. Texts are drawn on one line and elided at the
// right when they do not fit.
class CButtonDraw : public CPanelDraw
{
public:
    explicit CButtonDraw(QWidget *widget);
    ~CButtonDraw() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void updateLayout() override;
    void invalidate() override;

    // Hooks called after the text or the sub-text changed.
    virtual void textChanged(const QString &text);
    virtual void subTextChanged(const QString &subText);

    void setText(const QString &text);
    void setSubText(const QString &subText);
    void setPixelFont(int pixelSize, int weight);
    void setSubTextFont(const QFont &font);
    void setSubTextPixelFont(int pixelSize, int weight);
    void setTextAlignment(int flags);
    void setSubTextOrientation(Qt::Orientation orientation);
    void setSubTextSpacing(int spacing);
    void setIconSpacing(int spacing);
    void setIconPosition(Qt::Edge edge);
    void setIconSize(QSize size);
    void setIcon(const QString &path);
    void setIconName(const char *path);
    void setIconTinted(bool tinted);
    void setIconColors(const StateColors &colors);
    void setTextColors(const StateColors &colors);
    void setSubTextColors(const StateColors &colors);
    void setIndicatorColors(const StateColors &colors);
    void setIndicator(const ArrowParams &unchecked, const ArrowParams &checked);

    QString text() const;
    QString subText() const;
    QFont font() const;
    QFont subTextFont() const;
    int textAlignment() const;
    StateColors textColors() const;
    StateColors subTextColors() const;
    StateColors iconColors() const;
    StateColors indicatorColors() const;
    ArrowParams indicator() const;
    bool isIconTinted() const;
    int iconSpacing() const;
    int subTextSpacing() const;
    Qt::Orientation subTextOrientation() const;
    CIcon *icon() const;
    QSize iconSize() const;
    Qt::Edge iconPosition() const;
    bool hasIcon() const;
    bool hasIndicator() const;

    QRect iconRect() const;
    QRect textRect() const;
    QRect subTextRect() const;
    QRect indicatorRect() const;
    // Whether the last paint had to elide the text or the sub-text.
    bool isTextElided() const;

    // Re-measures the texts and lays the content out again.
    void invalidateLayout();

    void paint(CPainter *painter, const CAnimationWidget *animation);
    using CPanelDraw::paint;

protected:
    // The current theme's text colour (normal and checked states) and icon
    // spacing: the starting look of button-like widgets before their set-up.
    void applyThemeTextDefaults();
    void paintContent(CPainter *painter, const QColor &textColor, const QColor &subTextColor,
                      const QColor &indicatorColor, bool checked);
    QSize sizeForContent(QSize text, QSize subText) const;

private:
    void measureTexts() const;
    void layoutContent(const QRect &content);
    void relayout(const QVariant &newValue);
    void remeasure(const QVariant &newValue);
    QSize iconExtent() const;
    QSize indicatorExtent() const;

    struct Private;
    std::unique_ptr<Private> d;
};

#pragma once

#include <QLabel>

#include "uilib/style/cdrawable.h"

// The themed text label: elides its text to its width, fades when disabled,
// reports text changes and can break long words at any character.
class CWidgetText : public QLabel, public CDrawable
{
    Q_OBJECT
    // The library's QLabel::setText emits the signal named here.
    Q_CLASSINFO("uilibTextChangedSignal", "textChanged()")

public:
    CWidgetText(int styleType, QWidget *parent = nullptr);
    explicit CWidgetText(QWidget *parent = nullptr);
    ~CWidgetText() override;

    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const;

    void setWrapAnywhere(bool on);
    bool isWrapAnywhere() const;

    QSize minimumSizeHint() const override;
    void applyStyle() override;

signals:
    void textChanged();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    class Private;
    Private *d;
};

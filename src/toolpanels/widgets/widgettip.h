#pragma once

#include "uilib/windows/cwindow.h"

#include <QScopedPointer>

// The tool bar's tip: a button's tool tip beside its hot key. At most one
// exists; it goes by itself shortly after the pointer leaves, or at once
// when the wheel turns.
class WidgetTip : public CWindow
{
    Q_OBJECT

public:
    WidgetTip(int styleType, QWidget *parent = nullptr, bool deferStyle = false,
              const QString &objectName = QString());
    ~WidgetTip() override;

    static WidgetTip *instance();

    // Shows the tip of widget below it; nothing for the widget shown already.
    void showFor(QWidget *widget);

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void dismiss();

    class Private;
    QScopedPointer<Private> d;
};

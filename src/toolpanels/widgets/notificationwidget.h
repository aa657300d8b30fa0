#pragma once

#include "uilib/windows/cdialog.h"

#include <QLatin1String>
#include <QScopedPointer>

// A three-button message box with a "do not show again" check box.
class NotificationWidget : public CDialog
{
    Q_OBJECT

public:
    explicit NotificationWidget(QWidget *parent = nullptr);
    ~NotificationWidget() override;

    // Asks until the user ticks the box with the second or third answer,
    // which is then stored under key and given at once from then on. The
    // result is the pressed button (1 to 3), or 0 when the box was closed.
    static int askRemembered(QWidget *parent, const QString &message, const QString &text1,
                             const QString &text2, const QString &text3, QLatin1String key,
                             const QString &checkText);

private:
    class Private;
    QScopedPointer<Private> d;
};

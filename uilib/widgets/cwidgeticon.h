#pragma once

#include "uilib/widgets/cwidgetbase.h"

class CIcon;

// An icon of the repository drawn aligned in the contents rectangle,
// optionally clipped to rounded corners and dimmed when disabled.
class CWidgetIcon : public CWidgetBase
{
public:
    explicit CWidgetIcon(QWidget *parent = nullptr);
    CWidgetIcon(const char *iconName, QWidget *parent = nullptr);
    ~CWidgetIcon() override;

    void setIcon(const char *iconName);
    void setIconName(const QString &iconName);
    CIcon *icon() const;
    void setIconSize(QSize size);
    QSize iconSize() const;
    void setAlignment(int flags);
    int alignment() const;
    void setCornerRadius(int radius);
    int cornerRadius() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    class Private;
    Private *d;
};

#pragma once

#include "app/theme/style.h"

// The installed theme: Style with a blue accent and roomier corners.
class VlStyle : public Style
{
    Q_OBJECT
public:
    explicit VlStyle(QObject *parent);
    ~VlStyle() override;

    QString styleId() const override;
    QString styleName() const override;
    QString styleDescription() const override;
    int metric(int id) const override;
    QColor color(int role) const override;

    void setupButton(CButtonDraw *button, int type, const QString &iconPath) override;
    void setupIndicatorIcon(CIcon *icon) override;
};

#pragma once

#include <QObject>

// Gives every context menu that Qt creates as a child of the watched widget
// the theme's menu style sheet and no native drop shadow. Lives as long as
// the watched object.
class CMenuDraw : public QObject
{
    Q_OBJECT
public:
    CMenuDraw(QObject *watched, int type);

    int type() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_type;
    QObject *m_adjusting = nullptr;
};

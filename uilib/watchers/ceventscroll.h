#pragma once

#include <QObject>

class QPoint;
class QScrollArea;

// Keeps hover state right for the children of a scroll area while its
// content moves under a still cursor: they get the Leave and Enter events
// that a mouse move would have given.
class CEventScroll : public QObject
{
    Q_OBJECT

public:
    explicit CEventScroll(QScrollArea *area);
    ~CEventScroll() override;

    bool eventFilter(QObject *object, QEvent *event) override;

private slots:
    void refreshHover();

private:
    void updateHovered(const QPoint &globalPos);

    struct Private;
    Private *d;
};

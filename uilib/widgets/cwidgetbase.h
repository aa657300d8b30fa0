#pragma once

#include <QWidget>

// Re-publishes visibility, geometry, enabled-state and focus events as signals,
// so that others can follow a widget without event filters.
class CWidgetBase : public QWidget
{
    Q_OBJECT

public:
    explicit CWidgetBase(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

signals:
    void showed();
    void hided();
    void visibilityChanged(bool visible);
    void showedToParent();
    void hidedToParent();
    void visibilityToParentChanged(bool visibleToParent);
    void enabledChanged(bool enabled);
    void moved(QPoint pos);
    void resized(QSize size);
    void geometryChanged(QRect geometry);
    void focused(Qt::FocusReason reason);
    void focusLost();

protected:
    bool event(QEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
};

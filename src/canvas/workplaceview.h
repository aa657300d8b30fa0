#pragma once

#include <QGraphicsView>

// The canvas view. So far only its process-wide instance, which the panels
// hand the keyboard focus back to.
class WorkplaceView : public QGraphicsView
{
    Q_OBJECT

public:
    // Created on first use; destroyed with the application's other widgets.
    static WorkplaceView *instance();
    ~WorkplaceView() override;

private:
    explicit WorkplaceView(QWidget *parent = nullptr);
};

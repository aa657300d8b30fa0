#pragma once

#include "canvas/controls/abstractcontrolwidget.h"

#include <QScopedPointer>

class CSlider;

// The floating bar of an image object's crop: centre the frame, zoom the
// picture under it, cancel or apply. Each showing starts with the zoom at 0.
class CropControlWidget : public AbstractControlWidget
{
    Q_OBJECT
public:
    explicit CropControlWidget(WorkplaceView *view);
    ~CropControlWidget() override;

    void retranslate();
    void updatePosition() override;

    CButton *centerButton() const;
    CButton *cancelButton() const;
    CButton *applyButton() const;
    CSlider *zoomSlider() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void center();
    void zoom(int value);
    void apply();
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;

private:
    class Private;
    QScopedPointer<Private> d;
};

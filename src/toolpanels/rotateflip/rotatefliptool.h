#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of turning, mirroring and straightening the picture.
// Turns and mirrors are applied at once; the straightening angle is shown on
// the canvas first and applied as one step.
class RotateFlipTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit RotateFlipTool(QWidget *parent = nullptr);
    ~RotateFlipTool() override;

    void retranslate() override;
    QString title() const override;
    void setDocument(QObject *document) override;
    void activate() override;
    void deactivate() override;

private:
    void bindPreview();
    void refreshPreview();
    void rotate(int direction);
    void onAngleChanged(int angle);
    void straighten();
    void onDoubleClicked();
    void onProjectCreated();
    void showPicture(bool shown);

    class Private;
    QScopedPointer<Private> d;
};

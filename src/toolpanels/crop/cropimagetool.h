#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

class QRectF;
class QSize;
class QVariant;

// The side-bar panel of cropping the picture to the frame on the canvas.
// The frame and the two size fields follow each other: dragging the frame
// rewrites the fields, typing a size resizes the frame about its centre and
// keeps it inside the picture. A chosen proportion locks the fields' ratio.
class CropImageTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit CropImageTool(QWidget *parent = nullptr);
    ~CropImageTool() override;

    void retranslate() override;
    QString title() const override;
    void setDocument(QObject *document) override;
    void activate() override;

private:
    void onProjectCreated(const QString &path, const QSize &size);
    void onFrameChanged(const QRectF &rect);
    void onWidthEdited(int width);
    void onHeightEdited(int height);
    void onRatioChosen(const QVariant &data);
    void onLockToggled(bool checked);
    void onCancel();
    void onApply();
    void onDoubleClicked();
    void onPictureResized(const QSize &size);

    class Private;
    QScopedPointer<Private> d;
};

#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>
#include <QSize>

class QVariant;

// The side-bar panel of bringing the picture to a new size, from a preset or
// typed, with or without the picture's aspect ratio. Without it the kept
// part is the largest centred part of the picture with the new ratio, which
// the canvas preview shows before the size is applied as one undo step.
class ResizeImageTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit ResizeImageTool(QWidget *parent = nullptr);
    ~ResizeImageTool() override;

    static QSize minimumSize();
    static QSize maximumSize();

    void retranslate() override;
    QString title() const override;
    void setDocument(QObject *document) override;
    // Starts again from the picture's own size.
    void activate() override;

private:
    void reset();
    void updatePreview();
    void updateApplyState();
    void onProjectCreated(const QString &path, const QSize &size);
    void onResized(const QSize &size);
    void onWidthEdited(int width);
    void onHeightEdited(int height);
    void onPresetClicked(const QVariant &data);
    void onSwitchToggled(bool checked);
    void apply();
    void onDoubleClicked();

    class Private;
    QScopedPointer<Private> d;
};

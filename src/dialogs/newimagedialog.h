#pragma once

#include "uilib/windows/cdialog.h"

#include <QScopedPointer>

class QImage;

// Composes a new blank picture: a size (a preset or typed, optionally with
// its proportion locked) and a background colour or picture, which the
// clipboard may fill in. "Создать" writes it into the caller's image. The
// dialog deletes itself when it closes.
class NewImageDialog : public CDialog
{
    Q_OBJECT

public:
    explicit NewImageDialog(QImage *result, QWidget *parent = nullptr);
    ~NewImageDialog() override;

    void updateTexts() override;
    // "Создать" finishes only with a picture to hand over.
    void done(int index) override;

    // The picture as it would be handed over now, composed at the first call
    // after a change; null while a size is 0 or when memory for it is short.
    QImage image() const;

private:
    void renderImage();
    void setBackgroundImage(const QImage &picture);
    void removeBackgroundImage();
    void lockProportion(const QSize &size);
    void onColorSelected(const QColor &color);
    void onSizePresetClicked(const QVariant &data);
    void onProportionLockToggled(bool checked);
    void onWidthChanged(int width);
    void onHeightChanged(int height);
    void chooseBackgroundFile();
    void readClipboard();

    class Private;
    QScopedPointer<Private> d;
};

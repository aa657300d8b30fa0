#pragma once

#include "uilib/windows/cdialog.h"

#include <QScopedPointer>

class QPixmap;

// Asked before a picture with transparent pixels goes into a format that
// drops them: shows the picture without and with its transparency. The
// result is 1 to keep the chosen format, 2 to save as PNG, 0 when closed.
class RecommendFormatDialog : public CDialog
{
    Q_OBJECT

public:
    RecommendFormatDialog(QWidget *parent, const QPixmap &picture);
    ~RecommendFormatDialog() override;

    // The format the first button keeps, as the save dialog names it.
    void setFormatName(const QString &name);

    void updateTexts() override;
    void applyStyle() override;

private:
    class Private;
    QScopedPointer<Private> d;
};

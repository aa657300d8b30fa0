#pragma once

#include "uilib/icons/cicon.h"

// A picture file shown as an icon. Only the header is read up front; the
// picture is decoded at the size it is drawn at, the first time it is drawn,
// so a list of photos costs no full decodes.
class PictureFileIcon : public CIcon
{
public:
    explicit PictureFileIcon(const QString &path);
    ~PictureFileIcon() override;

    bool isValid() const override;
    QPixmap pixmap(double devicePixelRatio, const QSize &size, const QColor &tint, int state) const override;

    // The picture's size as last decoded, in device pixels; invalid before.
    QSize decodedSize() const;

    // Makes the icon of the file known to the icon repository under its path,
    // so that buttons given the path draw it; returns the path.
    static QString registerFor(const QString &path);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

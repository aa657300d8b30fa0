#pragma once

#include "uilib/icons/cicon.h"

// A raster icon with extra files for higher device pixel ratios ("@150",
// "@2x", ...); its states come from "High", "Press", ... variant files.
class CIconStandard : public CIcon
{
public:
    explicit CIconStandard(const QString &path);
    ~CIconStandard() override;

    bool isValid() const override;
    QPixmap pixmap(double devicePixelRatio, const QSize &size, const QColor &tint, int state) const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

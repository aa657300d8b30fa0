#pragma once

#include "uilib/icons/cicon.h"

// An SVG icon; its states come from "-hover", "-pressed", ... variant files,
// falling back to related states where a variant is missing.
class CIconCustom : public CIcon
{
public:
    explicit CIconCustom(const QString &path);
    ~CIconCustom() override;

    bool isValid() const override;
    QPixmap pixmap(double devicePixelRatio, const QSize &size, const QColor &tint, int state) const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

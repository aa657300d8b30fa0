#pragma once

#include <QMetaType>

// A width-to-height proportion of whole numbers, as the crop presets give it.
struct AspectRatio
{
    int width = 1;
    int height = 1;

    AspectRatio() = default;
    AspectRatio(int w, int h)
        : width(w)
        , height(h)
    {
    }

    double ratio() const { return height == 0 ? 0.0 : double(width) / height; }

    // Once per process: the type by its name, comparable inside QVariant.
    static void registerMetaType();
};

bool operator==(const AspectRatio &a, const AspectRatio &b);
bool operator!=(const AspectRatio &a, const AspectRatio &b);

Q_DECLARE_METATYPE(AspectRatio)

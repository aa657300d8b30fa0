#pragma once

#include "toolpanels/filters/previewwidget.h"

#include <QScopedPointer>

class GraphicsObject;

// One tile of the filter panel: the preset's preview with its name and a
// favourite star; checked, it shows a bar with the strength (for presets
// that have one) and the button that applies the filter to the picture.
class FilterWidget : public PreviewWidget
{
    Q_OBJECT

public:
    enum Flag {
        None = 0,
        Popular = 1,
        Favorite = 2,
        Color = 4,
        Textures = 8,
        Creative = 16,
        Classic = 32,
        Error = 64,
    };
    Q_ENUM(Flag)

    FilterWidget(GraphicsObject *preset, QWidget *parent = nullptr);
    ~FilterWidget() override;

    GraphicsObject *preset() const;
    int flags() const;
    // The preset's Russian name; an unknown preset keeps its own.
    static QString displayName(const QString &presetName);

    void retranslate();
    // A preview that cannot be rendered hides the tile for good.
    void renderPreview();

    void applyStyle() override;
    // The preview at its own size, also before the first one: the panel is
    // as wide as its tiles.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void onPresetChanged(QLatin1String key, const QVariant &value);
    void onCheckedProgress(double progress);
    void onFavoriteToggled(bool on);
    void updateOverlayMargins();

    class Private;
    QScopedPointer<Private> d;
};

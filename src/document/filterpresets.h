#pragma once

#include <QList>

#include <memory>

class GraphicsObject;
class QImage;
class QSize;

// The ten built-in filters of a document: Filter objects without parent that
// describe a correction, a texture overlay or an effect program entirely by
// their properties, each with a small preview of the document's picture.
// The document makes them once and keeps them for its life.
class FilterPresets
{
public:
    FilterPresets();
    ~FilterPresets();
    FilterPresets(const FilterPresets &) = delete;
    FilterPresets &operator=(const FilterPresets &) = delete;

    // Builds the ten presets (once; later calls do nothing).
    void create();
    // In their final order: Black and white first, Pixelate last.
    QList<GraphicsObject *> filters() const;
    // Sets every preset's "Image" to the 260 x 146 preview of the root's
    // "Image"; nothing without a root.
    void updatePreviews(const GraphicsObject *root);

    // The root picture scaled to cover 260 x 146 and cut around its centre.
    static QImage preview(const QImage &picture);
    static QSize previewSize();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

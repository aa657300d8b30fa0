#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

struct ImageSettings;

// The side-bar panel of the light and colour correction of the picture: the
// automatic correction and one slider per correction, every move an undoable
// step. While it is active the canvas shows the scene's enhancement layer
// instead of the picture; leaving it makes the corrected picture the document's.
class ImageEnhancementTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit ImageEnhancementTool(QWidget *parent = nullptr);
    ~ImageEnhancementTool() override;

    void retranslate() override;
    QString title() const override;
    void setDocument(QObject *document) override;
    void activate() override;
    void deactivate() override;

private:
    void onProjectCreated();
    void onResized();
    void showSettings(const ImageSettings &settings);
    void showLayer(bool shown);

    class Private;
    QScopedPointer<Private> d;
};

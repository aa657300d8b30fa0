#pragma once

#include "canvas/collage/collagesetting.h"
#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

class Document;

// The collage maker's panel: the grid of templates, the frame colour and
// width selectors, and the scene's collage layer, which it makes on its first
// activation and whose requests it turns into collage undo steps. The collage
// history is the active one only while the panel is.
class CollageTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit CollageTool(QWidget *parent = nullptr);
    ~CollageTool() override;

    void retranslate() override;
    QString title() const override;
    void setDocument(QObject *document) override;
    void activate() override;
    void deactivate() override;

    // What choosing the template with that preview does; the template
    // buttons call it. Another template drops the collage edits at once;
    // going back to no collage after edits asks first.
    void chooseTemplate(const QString &preview);
    Collage::Setting currentSetting() const;
    // Keeps the collage in the picture, then no collage again.
    void applyCollage();
    // Drops the collage: no collage again.
    void resetCollage();

private:
    Document *boundDocument() const;
    void clearCollageStack();
    void chooseDefault();
    void changeColor();
    void changeWidth();
    void onProjectCreated();

    class Private;
    QScopedPointer<Private> d;
};

#pragma once

#include "canvas/collage/collagesetting.h"
#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of laying pictures out in a collage template: the
// chosen template and what becomes of the collage when the application asks
// to keep or drop it.
class CollageTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit CollageTool(QWidget *parent = nullptr);
    ~CollageTool() override;

    void retranslate() override;
    QString title() const override;

    // The catalogue's template with that preview; another template drops the collage edits.
    void chooseTemplate(const QString &preview);
    Collage::Setting currentSetting() const;
    // Keeps the collage in the picture, then no collage again.
    void applyCollage();
    // Drops the collage: no collage again.
    void resetCollage();

private:
    void clearCollageStack();
    void chooseDefault();

    class Private;
    QScopedPointer<Private> d;
};

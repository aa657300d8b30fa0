#pragma once

#include "toolpanels/abstracttool.h"

#include <QList>
#include <QScopedPointer>

class FilterWidget;
class GraphicsObject;

// The side-bar panel of the built-in filters: one tile each, whose preview
// is the open picture with that filter applied. While the panel is open the
// previews follow every new picture of the document.
class FilterTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit FilterTool(QWidget *parent = nullptr);
    ~FilterTool() override;

    void retranslate() override;
    QString title() const override;

    void setDocument(QObject *document) override;
    void activate() override;
    void deactivate() override;

    // One tile per preset, in the order they come; other objects make none.
    void addFilter(GraphicsObject *preset);
    QList<FilterWidget *> tiles() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Private;
    QScopedPointer<Private> d;
};

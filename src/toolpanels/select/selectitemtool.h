#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

class ObjectSettingsProvider;

// The side-bar panel of the select tool: the settings of the object selected
// on the canvas. Its provider is the one way edits made in any settings
// panel, shown by whichever tool, reach the document.
class SelectItemTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit SelectItemTool(QWidget *parent = nullptr);
    ~SelectItemTool() override;

    void retranslate() override;
    // Empty: the title names the object, not the panel.
    QString title() const override;
    void setDocument(QObject *document) override;

    ObjectSettingsProvider *provider() const;
    // What the panel's title shows now.
    QString shownTitle() const;

private:
    void onSelectionChanged();
    void refreshTitle();

    class Private;
    QScopedPointer<Private> d;
};

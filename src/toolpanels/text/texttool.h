#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

class TextObjectSettings;

// The side-bar panel of the text tool: the shared text settings, showing the
// values the next text gets, or the text selected under the text tool.
class TextTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit TextTool(QWidget *parent = nullptr);
    ~TextTool() override;

    void retranslate() override;
    QString title() const override;
    void setDocument(QObject *document) override;

    TextObjectSettings *textPanel() const;

private:
    void onSelectionChanged();

    class Private;
    QScopedPointer<Private> d;
};

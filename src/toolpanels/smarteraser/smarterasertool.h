#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of the smart eraser and the stamp. Its mode switch
// shows the selectors of the mode; nothing else reads them.
class SmartEraserTool : public AbstractTool
{
    Q_OBJECT
public:
    enum EraserType { SmartEraserType = 0, StampEraserType = 1 };
    Q_ENUM(EraserType)

    explicit SmartEraserTool(QWidget *parent = nullptr);
    ~SmartEraserTool() override;

    void retranslate() override;
    QString title() const override;

private:
    void showMode(const QVariant &mode);

    class Private;
    QScopedPointer<Private> d;
};

Q_DECLARE_METATYPE(SmartEraserTool::EraserType)

#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

class BackgroundPage1;
class BackgroundPage2;
class CButton;
class CWidgetText;
class CWidgetTextIcon;
class QStackedWidget;

// The side-bar panel of changing the background behind the picked
// foreground, in two steps: selecting the foreground, then choosing the new
// background. Only the steps and the background picture's preview act; the
// other controls change neither the picture nor the panel.
class BackgroundTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit BackgroundTool(QWidget *parent = nullptr);
    ~BackgroundTool() override;

    void retranslate() override;
    QString title() const override;

    CButton *backButton() const;
    CWidgetText *subtitle() const;
    CWidgetTextIcon *stepIndicator() const;
    QStackedWidget *pages() const;
    BackgroundPage1 *selectionPage() const;
    BackgroundPage2 *backgroundPage() const;

private:
    void showStep(int step);

    class Private;
    QScopedPointer<Private> d;
};

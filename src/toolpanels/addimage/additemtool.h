#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

class ObjectSettingsProvider;
class QStackedWidget;
class SelectItemWidget;
class StickerStackedWidget;

// The side-bar panel of adding a picture from a file or the webcam, or a
// sticker, with the settings of the selected added picture or sticker.
class AddItemTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit AddItemTool(QWidget *parent = nullptr);
    ~AddItemTool() override;

    void retranslate() override;
    QString title() const override;
    void setDocument(QObject *document) override;
    // The webcam button follows the cameras attached at this moment.
    void activate() override;

    QStackedWidget *pages() const;
    SelectItemWidget *choicePage() const;
    StickerStackedWidget *stickerPage() const;
    ObjectSettingsProvider *settingsProvider() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onSelectionChanged();

    class Private;
    QScopedPointer<Private> d;
};

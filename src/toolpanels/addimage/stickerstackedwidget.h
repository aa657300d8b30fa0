#pragma once

#include "uilib/widgets/cpanel.h"

#include <QScopedPointer>
#include <QStringList>

class CButtonGroup;

// The sticker page of the add image panel: a back button and a grid of the
// built-in stickers. A click on a sticker reports its resource path; a
// second click on the same one only unchecks it.
class StickerStackedWidget : public CPanel
{
    Q_OBJECT
public:
    explicit StickerStackedWidget(QWidget *parent = nullptr);
    ~StickerStackedWidget() override;

    // The stickers of the resource tree that are offered, in grid order.
    static QStringList stickerPaths();

    int stickerCount() const;
    CButtonGroup *stickerGroup() const;
    void retranslate();

signals:
    void addSticker(QString path);
    void buttonBackClick();

private:
    class Private;
    QScopedPointer<Private> d;
};

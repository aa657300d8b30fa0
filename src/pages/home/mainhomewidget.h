#pragma once

#include "uilib/widgets/cpanel.h"

#include <QScopedPointer>
#include <QVector>

class CButton;

// The start page's drop area: a dashed frame with an invitation and the four
// large buttons (open, new, gallery, from the clipboard). A picture file
// dropped here is opened; the frame lights up while files are dragged over it.
class MainHomeWidget : public CPanel
{
    Q_OBJECT
public:
    explicit MainHomeWidget(QWidget *parent = nullptr);
    ~MainHomeWidget() override;

    void retranslate();
    // In order: open, new picture, gallery, from the clipboard.
    QVector<CButton *> buttons() const;
    bool isHighlighted() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setHighlighted(bool on);

    class Private;
    QScopedPointer<Private> d;
};

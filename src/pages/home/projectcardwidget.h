#pragma once

#include "uilib/widgets/cbutton.h"

#include <QFileInfo>
#include <QScopedPointer>

// A recent file on the start page: the picture as its icon, the name and the
// folder, and a close button in the top right corner while the pointer is
// over the card. A click opens the file; the close button asks to forget it.
class ProjectCardWidget : public CButton
{
    Q_OBJECT
public:
    explicit ProjectCardWidget(const QFileInfo &file, QWidget *parent = nullptr);
    ~ProjectCardWidget() override;

    QFileInfo file() const;
    CButton *closeButton() const;

signals:
    void deleted();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    class Private;
    QScopedPointer<Private> d;
};

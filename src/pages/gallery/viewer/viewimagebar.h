#pragma once

#include "uilib/widgets/cpanel.h"

#include <QScopedPointer>

class CButton;
class CWidgetText;
class LibraryZoomBox;

// The viewer's bar: close, the file's name and pixel size, stepping and
// turning buttons, the zoom in percent, and information, print, edit and
// delete. The page and the carousel handle the clicks.
class ViewImageBar : public CPanel
{
    Q_OBJECT
public:
    enum ButtonId {
        Close = 0,
        Edit = 1,
        Info = 2,
        Print = 3,
        Delete = 4,
        Previous = 5,
        Next = 6,
        RotateLeft = 7,
        RotateRight = 8
    };
    Q_ENUM(ButtonId)

    explicit ViewImageBar(QWidget *parent = nullptr);
    ~ViewImageBar() override;

    CButton *button(ButtonId id) const;
    CWidgetText *titleLabel() const;
    CWidgetText *sizeLabel() const;
    LibraryZoomBox *zoomBox() const;

    void setFileInfo(const QString &path);
    void setZoomSilently(int percent);

    void retranslate();

signals:
    void zoomChanged(int percent);

private:
    class Private;
    QScopedPointer<Private> d;
};

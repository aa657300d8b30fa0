#pragma once

#include <QScopedPointer>
#include <QWidget>

class CButton;
class CSlider;

// Zoom out, a slider and zoom in; the buttons step the slider by one
// single step. Owners set the range and read the value.
class LibraryZoomBox : public QWidget
{
    Q_OBJECT
public:
    explicit LibraryZoomBox(QWidget *parent = nullptr);
    ~LibraryZoomBox() override;

    CSlider *slider() const;
    CButton *zoomOutButton() const;
    CButton *zoomInButton() const;

    void retranslate();

private:
    class Private;
    QScopedPointer<Private> d;
};

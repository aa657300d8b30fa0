#pragma once

#include "uilib/widgets/cpanel.h"

#include <QScopedPointer>

// The bar under the canvas: the open picture's name, size and properties, the
// steps through its folder, the way to the gallery and the zoom. It changes
// nothing itself; its signals ask the editor page.
class MainFooter : public CPanel
{
    Q_OBJECT
public:
    explicit MainFooter(QWidget *parent = nullptr);
    ~MainFooter() override;

    // The relative step of the zoom buttons.
    static const double zoomStepSize;

    // The slider's square law: fine steps at small scales, coarse at large ones.
    static double scaleForSliderValue(int value);
    static int sliderValueForScale(double scale);

    void setFile(const QString &path);
    void setSize(const QSize &size);
    // The view's scale; 1 is 100 %. Emits nothing.
    void setZoom(double scale);
    // True when the key belongs to the bar, whether or not its button could act.
    bool handleHotkey(int id);
    void retranslate();

signals:
    void fileChanged(const QString &path);
    void zoomChanged(double scale);
    void zoomStep(double step, bool transformationAnchor);
    void currentFitScreen();
    void modeChanged(bool isHand);
    void libraryChanged();

private:
    void keepCarouselOnOpenFile();

    class Private;
    QScopedPointer<Private> d;
};

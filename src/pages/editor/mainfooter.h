#pragma once

#include "uilib/widgets/cpanel.h"

#include <QScopedPointer>

// The bar under the canvas: the open picture's name and size and the zoom.
// It changes nothing itself; its signals ask the editor page.
class MainFooter : public CPanel
{
    Q_OBJECT
public:
    explicit MainFooter(QWidget *parent = nullptr);
    ~MainFooter() override;

    void setFile(const QString &path);
    void setSize(const QSize &size);
    // The view's scale; 1 is 100 %.
    void setZoom(double scale);
    // True when the key belongs to the bar.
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
    class Private;
    QScopedPointer<Private> d;
};

#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>

#include "uilib/style/cdrawable.h"
#include "uilib/widgets/cwidgetbase.h"

class CBorder;
class CPlatformIntegration;
class CTitleBar;
class QScreen;

// The library's top-level window: no native frame, its own background and
// outline, an optional title bar above a content area, and the behaviour of
// a framed window (moving, resizing, shadow) from its platform integration.
class CWindow : public CWidgetBase, public CDrawable
{
    Q_OBJECT

public:
    enum ShadowType {
        Custom_D2D_Compatible = 0,
        DWM_API = 1,
        Not_Set = 2,
        Default = 3,
    };
    Q_ENUM(ShadowType)

    enum ShowStrategy {
        NoChange = 0,
        CenteredOnParent = 1,
        CursorPos = 2,
        CursorScreen = 3,
    };
    Q_ENUM(ShowStrategy)

    enum Option {
        Movable = 0x01,
        Resizable = 0x02,
        MinimizeButton = 0x04, // only with TitleBar
        MaximizeButton = 0x08, // only with TitleBar
        TitleBar = 0x10,
        SideArea = 0x20,
        PopupWindow = 0x40,
    };

    // A non-empty objectName names the window and keys its saved geometry.
    CWindow(int styleType, int options, QWidget *parent = nullptr, ShadowType shadowType = Default,
            bool deferStyle = false, const QString &objectName = QString());
    ~CWindow() override;

    CTitleBar *titleBar() const;
    CWidgetBase *contentWidget() const;
    int options() const;
    CPlatformIntegration *platformIntegration() const;
    ShadowType shadowType() const;
    // window must be a CWindow.
    static CBorder *border(QWidget *window);
    bool isInSizeMove() const;

    // Title-bar label text; windowTitle stays as it is.
    void setTitle(const QString &title);
    void setIconName(const QString &iconName);
    void setOverlayEnabled(bool enabled);

    void updateMargins();
    void updateTranslucency();

    // Placement and showing; the static ones take a CWindow.
    static void showWindow(QWidget *window, ShowStrategy strategy);
    static QSize preferredSize(QWidget *widget);
    static void centerOnScreen(QWidget *widget, QScreen *screen = nullptr);
    void placeAtRect(const QRect &anchor, Qt::Edge edge, Qt::Alignment alignment, bool animated,
                     QPoint gapAndOffset, int step);
    void animateGeometry(const QRect &target, bool animated, int duration = -1, bool wait = false);
    void setVisibleFaded(bool visible, bool animated, int duration = -1, bool wait = false);
    void showAnimated();
    void hideAnimated();

    bool hasSavedGeometry() const;
    QByteArray savedGeometry() const;

    virtual void updateTexts();
    virtual void loadGeometry();
    virtual void applyDefaultGeometry();
    virtual void saveGeometry();

    void applyStyle() override;
    bool hasHeightForWidth() const override;

signals:
    void hovered();
    void leaved();
    void moveByUserStarted();
    void moveByUserFinished();
    void resizeByUserStarted();
    void resizeByUserFinished();
    void devicePixelRatioChanged(double newDpr, double oldDpr);

protected:
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;

private:
    void restoreSavedGeometry();
    void placeOnParentScreen(QWidget *parent);
    bool isPlacedByOwner() const;
    void screenChanged();
    void updateMask(bool masked);

    class Private;
    Private *d;
};

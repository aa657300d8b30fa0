#pragma once

#include <QList>
#include <QObject>
#include <QSize>

class CBorder;
class CShadowPanel;
class QWidget;

// Gives a frameless window the behaviour of a framed one: a hit test of
// caption, edges and corners in native (device) pixels, moving by the caption
// and resizing at the edges through the window system's loop (here the
// window's own, so it works without a window manager), notifications when the
// user moves or resizes, and a drop shadow in a layered window.
class CPlatformIntegration : public QObject
{
    Q_OBJECT

public:
    // Codes of hitTest.
    enum HitTest {
        HitNone = 0,
        HitClient = 1,
        HitCaption = 2,
        HitLeft = 3,
        HitTop = 4,
        HitRight = 5,
        HitBottom = 6,
        HitTopLeft = 7,
        HitTopRight = 8,
        HitBottomLeft = 9,
        HitBottomRight = 10,
    };

    explicit CPlatformIntegration(QWidget *window);
    ~CPlatformIntegration() override;

    void setMovable(bool movable);
    void setResizable(bool resizable);
    void setUseDwmFrame(bool use);
    void setCaptionWidget(QWidget *caption);
    void addCaptionExemptWidget(QWidget *widget);
    void addCaptionExemptWidgets(const QList<QWidget *> &widgets);

    CBorder *border() const;
    CShadowPanel *shadowPanel() const;
    bool isDwmFrame() const;
    bool isMovingByUser() const;
    bool isResizingByUser() const;
    bool isInSizeMove() const;
    // Native client size in device pixels.
    QSize clientSize();

    // x and y: screen position in device pixels. Returns a HitTest code.
    int hitTest(int x, int y);
    // The window system's events; none is handled (consumed) here.
    bool nativeEvent(const QByteArray &eventType, void *message, long *result);
    // Applies the native frame or the layered shadow window.
    void updateFrame();
    // Starts the system move of the window at the cursor, as a drag that
    // already began in the client area asks for.
    void startSystemMove();

    // Desktop composition of the native frame; there is none on X11.
    static bool isCompositionEnabled();
    static bool isWindows10AtLeast(int build);
    static void onMinimized(QWidget *window);
    static void clearLayeredStyle(QWidget *widget);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void moveByUserStarted();
    void moveByUserFinished();
    void resizeByUserStarted();
    void resizeByUserFinished();

private:
    void windowPosChanged();
    void enterSizeMove();
    void exitSizeMove();
    bool nativeWindowEvent(QEvent *event);
    void updateCursor(int code, const QPoint &globalPos);

    class Private;
    Private *d;
};

// Turns a drag of widget's window into a system move (the window must be visible).
void startSystemMove(QWidget *widget);

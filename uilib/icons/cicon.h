#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <memory>

class CAnimationWidget;

// A picture that renders itself at any size and device pixel ratio,
// optionally tinted with one colour, in one of eight visual states.
// An invalid size means the icon's own size, an invalid tint its own colours.
class CIcon
{
public:
    enum State {
        Normal = 1,
        Hovered = 2,
        Pressed = 4,
        Disabled = 8,
        Checked = 16,
        CheckedHovered = 32,
        CheckedPressed = 64,
        CheckedDisabled = 128
    };

    CIcon();
    virtual ~CIcon();

    virtual bool isValid() const = 0;
    virtual QPixmap pixmap(double devicePixelRatio, const QSize &size, const QColor &tint, int state) const;
    // The picture for the animation's current state: normal or checked, with
    // the pressed or hovered picture faded in on top when there is no tint.
    virtual QPixmap paint(double devicePixelRatio, const QSize &size, const QColor &tint,
                          const CAnimationWidget *animation) const;

    // Natural size in device-independent pixels; invalid when nothing loaded.
    QSize size() const;
    // Where it was loaded from (or an indicator's kind name); empty on failure.
    QString path() const;

protected:
    void setSize(const QSize &size);
    void setPath(const QString &path);

private:
    CIcon(const CIcon &) = delete;
    CIcon &operator=(const CIcon &) = delete;

    struct Private;
    std::unique_ptr<Private> d;
};

#pragma once

#include <QColor>
#include <QObject>
#include <QScopedPointer>

class PipettePreview;

// Takes a colour from the picture on the canvas. While picking, the cursor is
// a pipette, a magnifier follows it over the canvas and a click there reports
// the colour under it; Escape or a click anywhere else ends picking without
// one. The canvas is sampled from its scene, not from the screen.
class PipetteDialog : public QObject
{
    Q_OBJECT

public:
    explicit PipetteDialog(QObject *parent = nullptr);
    ~PipetteDialog() override;

    // Nothing while already picking.
    void start();
    bool isActive() const;
    PipettePreview *preview() const;

signals:
    void colorSelected(const QColor &color);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stop();

    class Private;
    QScopedPointer<Private> d;
};

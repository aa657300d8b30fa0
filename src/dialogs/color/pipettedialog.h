#pragma once

#include <QColor>
#include <QObject>

// Takes a colour from the picture on the canvas. Picking itself comes with
// the canvas view; until then start() does nothing.
class PipetteDialog : public QObject
{
    Q_OBJECT

public:
    explicit PipetteDialog(QObject *parent = nullptr);
    ~PipetteDialog() override;

    void start();

signals:
    void colorSelected(const QColor &color);
};

#pragma once

#include <QLabel>

// The new picture shrunk into the label, over a checkerboard where it is
// transparent.
class Preview : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};

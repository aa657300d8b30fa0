#pragma once

#include "toolpanels/selectors/interfaceselector.h"

#include <QScopedPointer>

// A captioned slider with a spin box beside it, both always showing the same
// number. A whole slider drag records one old value: the one it started at.
class IntSelector : public InterfaceSelector
{
    Q_OBJECT

public:
    enum TypeSlider {
        Default = 0,
        Percent = 1,
        Degree = 2,
    };
    Q_ENUM(TypeSlider)

    explicit IntSelector(QWidget *parent = nullptr);
    ~IntSelector() override;

    // A value that is no number is ignored.
    void setValue(const QVariant &value) override;
    // An empty text hides the caption.
    void setTitle(const QString &title) override;

    // Through the spin box, as if the user typed it.
    void setIntValue(int value);
    // Shows a value and records the pair for an undo command, without a signal.
    void setValueSilently(int value);
    int value() const;

    void setMinimum(int minimum);
    void setMaximum(int maximum);
    void setMode(TypeSlider mode);
    TypeSlider mode() const;
    // A scale of -10 to 10 with ticks.
    void setCenteredScale(int tickCount);

signals:
    void valueChanged(int value);
    // The slider's handle taken (true) and let go (false).
    void handleHeld(bool held);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Private;
    QScopedPointer<Private> d;
};

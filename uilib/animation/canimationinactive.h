#pragma once

#include <QObject>

#include "uilib/style/cdrawable.h"

class CAnimateionProp;
class QWidget;

// Keeps the disabled state of one widget and animates its progress with the
// theme's timing. Watch mode 0: the owner drives the state; 1: it follows
// the widget's enabled state; 2: as 1, and subclasses follow focus and hover.
class CAnimationInactive : public QObject, public CDrawable
{
    Q_OBJECT
    Q_PROPERTY(double disabledProgress READ disabledProgress WRITE setDisabledProgress NOTIFY disabledProgressChanged)

public:
    CAnimationInactive(int watchMode, QObject *parent);
    ~CAnimationInactive() override;

    int watchMode() const;
    void setWidget(QWidget *widget);
    QWidget *widget() const;

    void setDisabled(bool disabled, bool animate);
    bool isDisabled() const;

    void setAnimationEnabled(bool enabled);
    bool isAnimationEnabled() const;

    // An owner-set factor survives theme changes.
    void setDisabledOpacityFactor(double factor);
    double disabledOpacityFactor() const;
    // 1 - factor * disabledProgress.
    double opacity() const;

    double disabledProgress() const;
    void setDisabledProgress(double progress);
    bool hasDisabledProgress() const;

    void applyStyle() override;

    CAnimateionProp *animator() const;

signals:
    void disabledProgressChanged(double progress);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Runs a state's property towards its end (on) or start (off).
    void runState(const char *property, bool on, bool animate);
    // Sets a progress value: false when it is equal within qFuzzyCompare.
    bool writeProgress(double &stored, double value);

private:
    void applyInactiveStyle();
    void followEnabledState();

    struct Private;
    Private *d;
};

#ifndef UILIB_ANIMATION_CANIMATEIONPROP_H
#define UILIB_ANIMATION_CANIMATEIONPROP_H

#include "uilib/animation/animationparams.h"

#include <QObject>

class QPropertyAnimation;

// Drives double-valued properties of a target between a start and an end
// value, one QPropertyAnimation per property name. The names are kept by
// pointer, not copied: pass string literals.
class CAnimateionProp : public QObject
{
    Q_OBJECT
public:
    enum Pos { Start = 0, End = 1 };
    Q_ENUM(Pos)

    explicit CAnimateionProp(QObject *parent = nullptr);
    ~CAnimateionProp() override;

    void configure(QObject *target, const char *property, const AnimationParams &params);
    void run(const char *property, Pos destination, bool animate = true);

    Pos destination(const char *property) const;
    QPropertyAnimation *animation(const char *property) const;
    bool isRunning(const char *property) const;
    AnimationParams animationParams(const char *property) const;

private:
    class Private;
    Private *d;
};

#endif

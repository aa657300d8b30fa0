#pragma once

#include <QObject>
#include <QVariant>

#include <memory>

class QVariantAnimation;
class QWidget;

// Moves one value of a widget to a target with a single animation; a new
// target during a run takes over the time that run had left.
class CAnimationBase : public QObject
{
    Q_OBJECT

public:
    explicit CAnimationBase(QWidget *widget);
    ~CAnimationBase() override;

    bool isRunning() const;
    void stop();

    QWidget *widget() const;
    QVariantAnimation *animation() const;

signals:
    void finished();

protected:
    void setDuration(int duration);
    int duration() const;
    // With wait, returns only when the run is over (user input stays queued).
    void animateTo(const QVariant &from, const QVariant &to, bool animate, bool wait);
    virtual void applyValue(const QVariant &value) = 0;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

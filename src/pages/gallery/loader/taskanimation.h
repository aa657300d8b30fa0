#pragma once

#include "app/imageanimation.h"

#include <QObject>
#include <QRunnable>
#include <QString>

// Reads every frame of an animated picture within 720 x 720, with its
// delay, on a pool thread.
class TaskAnimation : public QObject, public QRunnable
{
    Q_OBJECT
public:
    explicit TaskAnimation(const QString &path);
    ~TaskAnimation() override;

    void run() override;

    // Delays this short are the old "as fast as you can" value, which
    // viewers show at a tenth of a second.
    static int effectiveDelay(int delay);

signals:
    void finish(const ImageAnimation &animation, const QString &path);

private:
    QString m_path;
    ImageAnimation m_result;
};

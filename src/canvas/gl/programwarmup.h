#pragma once

#include <QObject>

#include <memory>

// Draws once, on a thread and in a context of its own, with each program the
// engine's first use of would keep the user waiting: the blur brush's and
// the corrections'. A software renderer builds a program's code at its first
// draw (about a second for the blur) and keeps it in the driver's shader
// cache, where the engine's own first draw then finds it.
class ProgramWarmUp : public QObject
{
    Q_OBJECT

public:
    explicit ProgramWarmUp(QObject *parent = nullptr);
    // Waits for the draw under way, if any; those still to come are dropped.
    ~ProgramWarmUp() override;

    // Once; on the GUI thread, where the context's surface is made.
    void start();
    bool isFinished() const;

signals:
    void finished();

private:
    class Private;
    std::unique_ptr<Private> d;
};

/*
 * Reads frames in order until the reader gives none and hands them over from the destructor, so
 * that a run that stopped early still ends in a finish signal, with an empty animation.
 */
#include "pages/gallery/loader/taskanimation.h"

#include "app/imagefilereader.h"
#include "pages/gallery/loader/scaledreader.h"
#include "platform/threadpriority.h"

#include <QImageReader>

TaskAnimation::TaskAnimation(const QString &path)
    : m_path(path)
{
}

TaskAnimation::~TaskAnimation()
{
    emit finish(m_result, m_path);
}

int TaskAnimation::effectiveDelay(int delay)
{
    return delay <= 10 ? 100 : delay;
}

void TaskAnimation::run()
{
    ThreadPriority::lowerCurrentThread();
    const QSize bound(720, 720);
    QImageReader reader(m_path);
    reader.setAutoTransform(true);
    // The buffer would be made at the claimed size before the data runs out.
    if (!ImageFileReader::withinPixelLimit(reader))
        return;
    const QSize size = ScaledReader::uprightSize(reader);
    // Only larger pictures are scaled: 1440 x 720 comes as 720 x 360, while 300 x 200 keeps its
    // size.
    if (size.isValid() && (size.width() > bound.width() || size.height() > bound.height()))
        ScaledReader::setUprightScaledSize(reader, size.scaled(bound, Qt::KeepAspectRatio));
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
        m_result.frames.append(frame);
        m_result.delays.append(effectiveDelay(reader.nextImageDelay()));
    }
}

#include "pages/gallery/loader/taskpreview.h"

#include "app/imagefilereader.h"
#include "pages/gallery/loader/scaledreader.h"
#include "platform/threadpriority.h"

#include <QImageReader>

TaskPreview::TaskPreview(const QString &path, const QSize &size)
    : m_path(path)
    , m_size(size)
    , m_started(std::make_shared<std::atomic_bool>(false))
{
}

TaskPreview::~TaskPreview()
{
    emit finish(m_result, m_path);
}

std::shared_ptr<const std::atomic_bool> TaskPreview::started() const
{
    return m_started;
}

void TaskPreview::run()
{
    *m_started = true;
    ThreadPriority::lowerCurrentThread();
    QImageReader reader(m_path);
    reader.setAutoTransform(true);
    // The buffer would be made at the claimed size before the data runs out.
    if (!ImageFileReader::withinPixelLimit(reader))
        return;
    const QSize size = ScaledReader::uprightSize(reader);
    if (size.isValid() && !size.isEmpty())
        ScaledReader::setUprightScaledSize(reader, size.scaled(m_size, Qt::KeepAspectRatio));
    m_result = reader.read();
}

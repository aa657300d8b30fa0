/*
 * Picks the HEIF reader or Qt's by the file, checks the claimed size before decoding and delivers
 * from the destructor; a refused or unreadable file is thereby announced too, with a null image.
 */
#include "pages/gallery/loader/taskimage.h"

#include "app/heifpicturereader.h"
#include "app/imagefilereader.h"
#include "pages/gallery/loader/scaledreader.h"
#include "platform/threadpriority.h"

#include <QImageReader>

TaskImage::TaskImage(const QString &path)
    : m_path(path)
{
}

TaskImage::~TaskImage()
{
    emit finish(m_result, m_path);
}

void TaskImage::run()
{
    ThreadPriority::lowerCurrentThread();
    const QSize bound(1920, 1080);
    if (HeifPictureReader::reads(m_path)) {
        const HeifPictureReader heif(m_path);
        if (!ImageFileReader::withinPixelLimit(heif.claimedSize()))
            return;
        const QSize size = heif.size();
        // One short side is enough: 960 x 540 is enlarged to 1920 x 1080 and 1000 x 2000 shrinks
        // to 540 x 1080, while 4000 x 3000 is decoded at full size.
        if (size.isValid() && (size.width() < bound.width() || size.height() < bound.height()))
            m_result = heif.read(size.scaled(bound, Qt::KeepAspectRatio));
        else
            m_result = heif.read();
        return;
    }
    QImageReader reader(m_path);
    reader.setAutoTransform(true);
    // The buffer would be made at the claimed size before the data runs out.
    if (!ImageFileReader::withinPixelLimit(reader))
        return;
    const QSize size = ScaledReader::uprightSize(reader);
    if (size.isValid() && !size.isEmpty() && (size.width() < bound.width() || size.height() < bound.height()))
        ScaledReader::setUprightScaledSize(reader, size.scaled(bound, Qt::KeepAspectRatio));
    m_result = reader.read();
}

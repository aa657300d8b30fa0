/*
 * Runs one of two stages: a read of the file's own picture, judged against the cell, or a scaled
 * decode at lowered priority. The outcome gathers in m_result and m_kind and leaves through the
 * destructor, so each early return in run() still reports.
 */
#include "pages/gallery/loader/taskpreview.h"

#include "app/heifpicturereader.h"
#include "app/imagefilereader.h"
#include "pages/gallery/loader/embeddedthumbnail.h"
#include "pages/gallery/loader/scaledreader.h"
#include "platform/threadpriority.h"

#include <QImageReader>

TaskPreview::TaskPreview(const QString &path, const QSize &size, const QSize &cover, Stage stage)
    : m_path(path)
    , m_size(size)
    , m_cover(cover)
    , m_stage(stage)
    , m_started(std::make_shared<std::atomic_bool>(false))
{
}

TaskPreview::~TaskPreview()
{
    // A failed decode arrives here as a null image still marked Decoded, so the mark alone does
    // not tell success.
    emit finish(m_result, m_path, m_kind);
}

TaskPreview::Stage TaskPreview::stage() const
{
    return m_stage;
}

std::shared_ptr<const std::atomic_bool> TaskPreview::started() const
{
    return m_started;
}

void TaskPreview::run()
{
    *m_started = true;
    // What the user waits for while scrolling is not lowered below the
    // decodes: a read takes a few milliseconds.
    if (m_stage == OwnPictureFirst) {
        m_result = EmbeddedThumbnail::read(m_path, m_cover, m_size);
        if (m_result.isNull())
            m_kind = NoOwnPicture;
        else
            m_kind = EmbeddedThumbnail::covers(m_result, m_cover) ? OwnPicture : StandIn;
        return;
    }
    ThreadPriority::lowerCurrentThread();
    if (HeifPictureReader::reads(m_path)) {
        const HeifPictureReader heif(m_path);
        if (!ImageFileReader::withinPixelLimit(heif.claimedSize()))
            return;
        const QSize size = heif.size();
        // Small pictures are enlarged too: 100 x 50 for a size of 200 x 200 comes as 200 x 100. An
        // empty size has no ratio to keep, and scaled() would return m_size itself.
        if (size.isValid() && !size.isEmpty())
            m_result = heif.read(size.scaled(m_size, Qt::KeepAspectRatio));
        return;
    }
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

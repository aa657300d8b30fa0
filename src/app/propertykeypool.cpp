/*
 * Interns key texts in one mutex-guarded set seeded with the schema's literals, so equal texts
 * give views of the same bytes and a view outlives the buffer the text was read from.
 */
#include "app/propertykeypool.h"

#include <QByteArray>
#include <QMutex>
#include <QSet>

namespace {

const char *const schemaKeys[] = {
    "Name", "ObjectType", "NewObjectFlag", "DrawingType", "SettingType", "ZIndex", "Opacity",
    "FillColor", "OutlineColor", "OutlineSize", "RoundedCorners", "Count", "ShapeType", "Shadow",
    "Size", "ArrowSize", "Image", "Original", "Resolution", "SourcePath", "ImageSource",
    "ImageSettings", "TextureSettings", "Texture", "Percent", "Shader_Name", "Category",
    "TextFontFamily", "TextFontWeight", "TextFontItalic", "TextUnderline", "TextStrikeOut",
    "TextUpper", "TextAlign", "TextLineSpacing", "TextLetterSpacing", "Strength", "BlurAllowed",
    "PenAllowed", "Blur", "MatrixTransformation", "UUID", "BoundingRect",
};

struct Pool
{
    // fromRawData wraps the literals without copying, so a schema key's view points at the literal
    // itself.
    Pool()
    {
        for (const char *key : schemaKeys)
            texts.insert(QByteArray::fromRawData(key, int(qstrlen(key))));
    }

    QMutex mutex;
    // The byte arrays are never changed or removed, so their data stays in place.
    QSet<QByteArray> texts;
};

Pool &pool()
{
    static Pool instance;
    return instance;
}

} // namespace

QLatin1String PropertyKeyPool::intern(const char *data, int size)
{
    Pool &p = pool();
    // Held over lookup and insertion, so two threads can't both add the same text.
    QMutexLocker locker(&p.mutex);
    // The probe borrows the caller's bytes for the lookup only; a new text is stored as a deep
    // copy, since the caller may free its buffer afterwards.
    const QByteArray probe = QByteArray::fromRawData(data, size);
    auto found = p.texts.constFind(probe);
    if (found == p.texts.constEnd())
        found = p.texts.insert(QByteArray(data, size));
    return QLatin1String(found->constData(), found->size());
}

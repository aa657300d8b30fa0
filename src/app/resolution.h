/*
 * A plain pair of width and height that converts to and from QSize and can travel in a QVariant.
 */
#pragma once

#include <QList>
#include <QMetaType>
#include <QSize>
#include <QString>

// A picture size offered as a choice.
class Resolution
{
public:
    // Gives 0x0, unlike a default QSize, which is -1x-1 and invalid.
    Resolution() = default;
    Resolution(int width, int height) : m_width(width), m_height(height) {}
    static Resolution fromSize(const QSize &size) { return Resolution(size.width(), size.height()); }

    int width() const { return m_width; }
    int height() const { return m_height; }
    QSize toSize() const { return QSize(m_width, m_height); }

    // QList::contains needs this for the preset test; swapped sides are not equal.
    bool operator==(const Resolution &other) const
    {
        return m_width == other.m_width && m_height == other.m_height;
    }

private:
    int m_width = 0;
    int m_height = 0;
};

Q_DECLARE_METATYPE(Resolution)

QString sizeText(const Resolution &resolution);
QList<Resolution> resolutionPresets();
bool isResolutionPreset(const Resolution &resolution);

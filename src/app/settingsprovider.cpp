/*
 * Gives typed access to the program's stored settings. Getters go through read, which supplies a
 * default built here; setters go through write, which compares with the stored value and reports
 * whether it changed anything, and the change signal is sent only then. Object settings are whole
 * property bags under one key each. The free function at the end finds the provider through the
 * application object.
 */
#include "app/settingsprovider.h"

#include "app/defaulthotkeys.h"
#include "app/enums.h"
#include "uilib/application/capplicaiton.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>

namespace {

// These names are the keys in the storage: after renaming one, a value saved under the old name is
// no longer found.
const QString keyHomePath = QStringLiteral("HomePath");
const QString keyLibraryPath = QStringLiteral("LibraryPath");
const QString keySplitterSettings = QStringLiteral("SplitterSettings");
const QString keyBlurSettings = QStringLiteral("BlurSettings");
const QString keyPenSettings = QStringLiteral("PenSettings");
const QString keyGraphicsObjectSettings = QStringLiteral("GraphicsObjectSettings");
const QString keyImageObjectSettings = QStringLiteral("ImageObjectSettings");
const QString keyTextObjectSettings = QStringLiteral("TextObjectSettings");
const QString keyHotkeys = QStringLiteral("Hotkeys");

// Black with alpha 0, which is a valid colour, unlike a default QColor.
const QColor transparent = QColor::fromRgb(0, 0, 0, 0);

// QLatin1String keeps only the pointer, so name must be a literal or live as long as the bags made
// with it.
QLatin1String key(const char *name)
{
    return QLatin1String(name);
}

// A bag serves as one default value: read itself doesn't fill in single keys that a stored bag
// lacks.
Properties defaultBlurSettings()
{
    return {{key("Strength"), 100}, {key("Size"), 25}};
}

Properties defaultPenSettings()
{
    return {{key("Opacity"), 100}, {key("Size"), 25}, {key("FillColor"), QColor(Qt::black)}};
}

Properties defaultGraphicsObjectSettings()
{
    // With a transparent fill and a black outline of 25, a new object starts as an outline only.
    // fromValue keeps the enum's own type in the variant.
    return {
        {key("Opacity"), 100},
        {key("RoundedCorners"), 0},
        {key("Count"), 3},
        {key("OutlineSize"), 25},
        {key("Size"), 25},
        {key("ArrowSize"), QVariant::fromValue(Enums::Medium)},
        {key("FillColor"), transparent},
        {key("OutlineColor"), QColor(Qt::black)},
        {key("ZIndex"), 0},
    };
}

Properties defaultImageObjectSettings()
{
    // The reverse of the graphics defaults: outline size 0 and a transparent outline colour, so no
    // outline at first.
    return {
        {key("Opacity"), 100},
        {key("ShapeType"), QVariant::fromValue(Enums::RectangleShape)},
        {key("ZIndex"), 0},
        {key("RoundedCorners"), 0},
        {key("Count"), 3},
        {key("OutlineSize"), 0},
        {key("OutlineColor"), transparent},
        {key("Shadow"), 0},
    };
}

Properties defaultTextObjectSettings()
{
    // TextFontWeight holds a bool here, not a numeric weight, and the spacings are doubles; code
    // that reads them depends on these types.
    return {
        {key("TextFontFamily"), QStringLiteral("Segoe UI")},
        {key("Size"), 12},
        {key("TextFontWeight"), false},
        {key("TextFontItalic"), false},
        {key("TextUnderline"), false},
        {key("TextStrikeOut"), false},
        {key("TextUpper"), false},
        {key("FillColor"), QColor(Qt::black)},
        {key("OutlineColor"), transparent},
        {key("Opacity"), 100},
        {key("OutlineSize"), 0},
        {key("TextLetterSpacing"), 1.0},
        {key("TextLineSpacing"), 1.0},
        {key("TextAlign"), QVariant::fromValue(Enums::Left)},
    };
}

} // namespace

SettingsProvider::SettingsProvider(const QString &fileName, QSettings::Format format, QObject *parent)
    : CSettingsStorage(fileName, format, parent)
{
    // Nothing is announced during the first load. The earlier blocking state is put back rather
    // than simply switched off.
    const bool wasBlocked = blockSignals(true);
    CSettingsStorage::load();
    blockSignals(wasBlocked);
}

SettingsProvider::~SettingsProvider() = default;

// Unlike the load in the constructor, this one doesn't block signals.
void SettingsProvider::load()
{
    CSettingsStorage::load();
}

void SettingsProvider::save()
{
    CSettingsStorage::save();
}

// Only builds the path and doesn't create the folder; it is the default of both the home and the
// library path.
QString SettingsProvider::defaultPicturesFolder()
{
    return QDir::homePath() + QStringLiteral("/Pictures/Vorlin Photo Editor");
}

// T must be known to the meta-type system. A stored value that can't be converted to T gives a
// default-constructed T, not defaultValue.
template<typename T>
T SettingsProvider::read(const QString &key, const T &defaultValue)
{
    return rootValue(key, QVariant::fromValue(defaultValue)).template value<T>();
}

// Returns true only when it stored something, which the setters take as the cue to signal. The
// comparison is with what is stored, not with the default a getter would give.
template<typename T>
bool SettingsProvider::write(const QString &key, const T &value)
{
    // Each beginGroup is closed before the method can return, so the caller's current group stays
    // as it was.
    beginGroup(QString());
    // Without a default, an absent key gives an invalid QVariant, whose type can't be T's.
    const QVariant stored = QSettings::value(key);
    endGroup();
    // Values of the program's own types compare by content: QVariant alone
    // would compare them by address.
    const bool same = stored.userType() == qMetaTypeId<T>() ? stored.value<T>() == value
                                                             : stored == QVariant::fromValue(value);
    if (same)
        return false;
    beginGroup(QString());
    setValue(key, QVariant::fromValue(value));
    endGroup();
    return true;
}

QString SettingsProvider::homePath()
{
    return read(keyHomePath, defaultPicturesFolder());
}

// The signal follows the write, so a slot that calls homePath() already sees the new path. Setting
// the same path again is silent, which also ends loops between a listener and this setter. The
// other setters work alike.
void SettingsProvider::setHomePath(const QString &path)
{
    if (write(keyHomePath, path))
        emit HomePathChanged(path);
}

QString SettingsProvider::libraryPath()
{
    return read(keyLibraryPath, defaultPicturesFolder());
}

void SettingsProvider::setLibraryPath(const QString &path)
{
    if (write(keyLibraryPath, path))
        emit LibraryPathChanged(path);
}

QByteArray SettingsProvider::splitterSettings()
{
    return read(keySplitterSettings, QByteArray());
}

// The state is compared as plain bytes; an unchanged layout is neither written nor announced.
void SettingsProvider::setSplitterSettings(const QByteArray &state)
{
    if (write(keySplitterSettings, state))
        emit SplitterSettingsChanged(state);
}

Properties SettingsProvider::blurSettings()
{
    return read(keyBlurSettings, defaultBlurSettings());
}

// Replaces the whole bag: passing only a Size of 40 leaves no Strength in the storage, so callers
// should change a copy of the full bag.
void SettingsProvider::setBlurSettings(const Properties &settings)
{
    if (write(keyBlurSettings, settings))
        emit BlurSettingsChanged(settings);
}

Properties SettingsProvider::penSettings()
{
    return read(keyPenSettings, defaultPenSettings());
}

void SettingsProvider::setPenSettings(const Properties &settings)
{
    if (write(keyPenSettings, settings))
        emit PenSettingsChanged(settings);
}

Properties SettingsProvider::graphicsObjectSettings()
{
    return read(keyGraphicsObjectSettings, defaultGraphicsObjectSettings());
}

// Bags compare by their keys and values, so the order in which the caller filled the bag doesn't
// matter.
void SettingsProvider::setGraphicsObjectSettings(const Properties &settings)
{
    if (write(keyGraphicsObjectSettings, settings))
        emit GraphicsObjectSettingsChanged(settings);
}

Properties SettingsProvider::imageObjectSettings()
{
    return read(keyImageObjectSettings, defaultImageObjectSettings());
}

void SettingsProvider::setImageObjectSettings(const Properties &settings)
{
    if (write(keyImageObjectSettings, settings))
        emit ImageObjectSettingsChanged(settings);
}

Properties SettingsProvider::textObjectSettings()
{
    return read(keyTextObjectSettings, defaultTextObjectSettings());
}

void SettingsProvider::setTextObjectSettings(const Properties &settings)
{
    if (write(keyTextObjectSettings, settings))
        emit TextObjectSettingsChanged(settings);
}

// As in the other getters, the default is built on each call, even when a stored value is found.
Hotkeys SettingsProvider::hotkeys()
{
    return read(keyHotkeys, defaultHotkeys());
}

// Null while there is no application object, or when it or its settings are of another class, so
// callers must test the result.
SettingsProvider *settingsProvider()
{
    auto *app = dynamic_cast<CApplicaiton *>(QCoreApplication::instance());
    return app ? qobject_cast<SettingsProvider *>(app->settings()) : nullptr;
}

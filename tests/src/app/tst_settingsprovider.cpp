/*
 * Tests the typed settings of the editor: the defaults on an empty file, the change signals, the
 * conversion of odd stored values and the text written to the INI file. A small table of accessors
 * wraps each getter and setter in QVariant, so one test body can run over all eight keys as data
 * rows. Providers are often built in an inner block, since destroying one writes its values out
 * before the file is opened again. The last test checks how the application's provider is found.
 */
#include "app/enums.h"
#include "app/settingsprovider.h"
#include "app/streamoperators.h"
#include "uilib/application/capplicaiton.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The result only points at the characters, so pass string literals or text that outlives it.
QLatin1String key(const char *name)
{
    return QLatin1String(name);
}

// One editor key: how to read and write it and the signal a write emits.
struct KeyAccess
{
    // Gives the value in a QVariant of the getter's exact return type, which the tests compare
    // too.
    std::function<QVariant(SettingsProvider &)> read;
    std::function<void(SettingsProvider &, const QVariant &)> write;
    // The text made by SIGNAL, which lets QSignalSpy take signals with different argument types
    // from one field.
    const char *signal;
};

// T is deduced from both the getter and the setter, so a pair whose types differ does not compile.
template<typename T>
KeyAccess access(T (SettingsProvider::*reader)(), void (SettingsProvider::*writer)(const T &), const char *signal)
{
    // If the variant cannot convert to T, value gives a default-built T and the setter is called
    // with that; rows must therefore carry the right type.
    return {[reader](SettingsProvider &s) { return QVariant::fromValue((s.*reader)()); },
            [writer](SettingsProvider &s, const QVariant &v) { (s.*writer)(v.value<T>()); }, signal};
}

// Picks the accessors for a settings key. Any name not listed ends at TextObjectSettings, so a new
// key needs a branch of its own or its rows would silently test the wrong setting.
KeyAccess accessFor(const QString &name)
{
    using S = SettingsProvider;
    if (name == "HomePath")
        return access(&S::homePath, &S::setHomePath, SIGNAL(HomePathChanged(QString)));
    if (name == "LibraryPath")
        return access(&S::libraryPath, &S::setLibraryPath, SIGNAL(LibraryPathChanged(QString)));
    if (name == "SplitterSettings")
        return access(&S::splitterSettings, &S::setSplitterSettings, SIGNAL(SplitterSettingsChanged(QByteArray)));
    if (name == "BlurSettings")
        return access(&S::blurSettings, &S::setBlurSettings, SIGNAL(BlurSettingsChanged(Properties)));
    if (name == "PenSettings")
        return access(&S::penSettings, &S::setPenSettings, SIGNAL(PenSettingsChanged(Properties)));
    if (name == "GraphicsObjectSettings")
        return access(&S::graphicsObjectSettings, &S::setGraphicsObjectSettings,
                      SIGNAL(GraphicsObjectSettingsChanged(Properties)));
    if (name == "ImageObjectSettings")
        return access(&S::imageObjectSettings, &S::setImageObjectSettings,
                      SIGNAL(ImageObjectSettingsChanged(Properties)));
    return access(&S::textObjectSettings, &S::setTextObjectSettings, SIGNAL(TextObjectSettingsChanged(Properties)));
}

// Black with an alpha of 0. Colours compare by all their channels, so a transparent white would
// not equal it.
const QColor transparent = QColor::fromRgb(0, 0, 0, 0);

} // namespace

class TestSettingsProvider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void freshFileGivesDefaults_data();
    void freshFileGivesDefaults();
    void writesEmitOnlyOnChange_data();
    void writesEmitOnlyOnChange();
    void storedTypesConvert();
    void propertiesIniText();
    void constructionLoadsQuietly();
    void providerOfTheApplication();

private:
    QString file() const { return m_dir->filePath(QStringLiteral("settings.ini")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsProvider::initTestCase()
{
    // Must come before any provider reads or writes a file, because the property tables are stored
    // through these operators.
    registerStreamOperators();
}

// Runs before every data row as well, so each row starts without a settings file.
void TestSettingsProvider::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestSettingsProvider::freshFileGivesDefaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");

    const QString pictures = QDir::homePath() + "/Pictures/Vorlin Photo Editor";
    QTest::newRow("HomePath") << "HomePath" << QVariant(pictures);
    QTest::newRow("LibraryPath") << "LibraryPath" << QVariant(pictures);
    QTest::newRow("SplitterSettings") << "SplitterSettings" << QVariant(QByteArray());
    // The whole table is compared, so a default with one key more or less fails too.
    QTest::newRow("BlurSettings") << "BlurSettings"
                                  << QVariant::fromValue(Properties{{key("Strength"), 100}, {key("Size"), 25}});
    QTest::newRow("PenSettings") << "PenSettings"
                                 << QVariant::fromValue(Properties{
                                        {key("Opacity"), 100}, {key("Size"), 25}, {key("FillColor"), QColor(Qt::black)}});
    // The enumerations are wrapped with their own types; a plain number would fail the type check
    // in the test.
    QTest::newRow("GraphicsObjectSettings")
        << "GraphicsObjectSettings"
        << QVariant::fromValue(Properties{{key("Opacity"), 100}, {key("RoundedCorners"), 0}, {key("Count"), 3},
                                          {key("OutlineSize"), 25}, {key("Size"), 25},
                                          {key("ArrowSize"), QVariant::fromValue(Enums::Medium)},
                                          {key("FillColor"), transparent}, {key("OutlineColor"), QColor(Qt::black)},
                                          {key("ZIndex"), 0}});
    QTest::newRow("ImageObjectSettings")
        << "ImageObjectSettings"
        << QVariant::fromValue(Properties{{key("Opacity"), 100},
                                          {key("ShapeType"), QVariant::fromValue(Enums::RectangleShape)},
                                          {key("ZIndex"), 0}, {key("RoundedCorners"), 0}, {key("Count"), 3},
                                          {key("OutlineSize"), 0}, {key("OutlineColor"), transparent},
                                          {key("Shadow"), 0}});
    // Types count here as well: the weight is a bool and the spacings are doubles, so 0 or 1 as an
    // int would not pass.
    QTest::newRow("TextObjectSettings")
        << "TextObjectSettings"
        << QVariant::fromValue(Properties{
               {key("TextFontFamily"), QString("Segoe UI")}, {key("Size"), 12}, {key("TextFontWeight"), false},
               {key("TextFontItalic"), false}, {key("TextUnderline"), false}, {key("TextStrikeOut"), false},
               {key("TextUpper"), false}, {key("FillColor"), QColor(Qt::black)}, {key("OutlineColor"), transparent},
               {key("Opacity"), 100}, {key("OutlineSize"), 0}, {key("TextLetterSpacing"), 1.0},
               {key("TextLineSpacing"), 1.0}, {key("TextAlign"), QVariant::fromValue(Enums::Left)}});
}

void TestSettingsProvider::freshFileGivesDefaults()
{
    QFETCH(QString, name);
    QFETCH(QVariant, expected);
    {
        SettingsProvider settings(file(), QSettings::IniFormat);
        const QVariant value = accessFor(name).read(settings);
        // Checked first, because the conversions below would hide a wrong type.
        QCOMPARE(value.userType(), expected.userType());
        if (expected.userType() == qMetaTypeId<Properties>()) {
            const Properties got = value.value<Properties>();
            const Properties want = expected.value<Properties>();
            QCOMPARE(got, want);
            // The enumerations keep their own types, so panels can read their keys.
            for (auto it = want.cbegin(); it != want.cend(); ++it)
                QCOMPARE(got.value(it.key()).userType(), it.value().userType());
        } else {
            QCOMPARE(value, expected);
        }
        // A default is only handed out, not stored: the key stays absent even after it was read.
        QVERIFY(!settings.contains(name));
    }
    // Reading wrote none of the editor's keys.
    QSettings stored(file(), QSettings::IniFormat);
    QVERIFY(!stored.contains(name));
}

void TestSettingsProvider::writesEmitOnlyOnChange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("HomePath") << "HomePath" << QVariant(QString("/home/u/Photos"));
    QTest::newRow("LibraryPath") << "LibraryPath" << QVariant(QString("/home/u/Gallery"));
    // The size of 8 keeps the leading zero byte, which would otherwise end the array at once.
    QTest::newRow("SplitterSettings") << "SplitterSettings" << QVariant(QByteArray("\x00\xff state", 8));
    // One table serves all five tools. It lacks keys such as Strength from the blur defaults, so
    // reading it back unchanged also shows that a stored table is not filled up with defaults.
    const Properties tool{{key("Size"), 40}, {key("FillColor"), QColor(10, 20, 30)}};
    for (const char *name : {"BlurSettings", "PenSettings", "GraphicsObjectSettings", "ImageObjectSettings",
                             "TextObjectSettings"})
        QTest::newRow(name) << name << QVariant::fromValue(tool);
}

void TestSettingsProvider::writesEmitOnlyOnChange()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    // Inside this test the name hides the helper function that builds Latin-1 strings.
    const KeyAccess key = accessFor(name);
    {
        SettingsProvider settings(file(), QSettings::IniFormat);
        QSignalSpy changed(&settings, key.signal);
        key.write(settings, value);
        QCOMPARE(changed.count(), 1);
        // The signal carries the new value, not the old one.
        QCOMPARE(changed.at(0).at(0), value);
        QCOMPARE(key.read(settings), value);

        // An equal value built apart from the stored one is no change.
        QVariant copy = value;
        if (value.userType() == qMetaTypeId<Properties>()) {
            const Properties original = value.value<Properties>();
            Properties rebuilt;
            // Inserting entry by entry gives a table that shares no data with the first, so
            // equality has to come from the contents.
            for (auto it = original.cbegin(); it != original.cend(); ++it)
                rebuilt.insert(it.key(), it.value());
            copy = QVariant::fromValue(rebuilt);
        }
        key.write(settings, copy);
        QCOMPARE(changed.count(), 1);
    }
    // Nor after a restart, when the stored value comes from the file's text.
    SettingsProvider settings(file(), QSettings::IniFormat);
    QCOMPARE(key.read(settings), value);
    QSignalSpy changed(&settings, key.signal);
    key.write(settings, value);
    // A comparison that fails on types changed by the trip through text would emit here, and every
    // start could then report changes that are none.
    QCOMPARE(changed.count(), 0);
}

void TestSettingsProvider::storedTypesConvert()
{
    SettingsProvider settings(file(), QSettings::IniFormat);
    // A number where a text is expected converts.
    settings.setValue("HomePath", 42);
    QCOMPARE(settings.homePath(), QString("42"));
    // It also counts as equal to the same text.
    QSignalSpy homeChanged(&settings, &SettingsProvider::HomePathChanged);
    settings.setHomePath("42");
    // The stored 42 is converted before the comparison, so setting "42" is no change and emits
    // nothing.
    QCOMPARE(homeChanged.count(), 0);

    // Values that cannot convert give the key's default.
    settings.setValue("LibraryPath", QPoint(1, 2));
    QCOMPARE(settings.libraryPath(), SettingsProvider::defaultPicturesFolder());
    settings.setValue("BlurSettings", QString("not a table"));
    // 25 is the size in the default blur table; an empty table would give an invalid value here.
    QCOMPARE(settings.blurSettings().value(key("Size")), QVariant(25));
    settings.setValue("Hotkeys", 7);
    // The number is no table, so the full default set of 38 hotkeys comes back.
    QCOMPARE(settings.hotkeys().size(), 38);
}

void TestSettingsProvider::propertiesIniText()
{
    {
        SettingsProvider settings(file(), QSettings::IniFormat);
        // The provider is destroyed at the end of this block, which puts the value on disk before
        // the file is read as raw bytes.
        settings.setBlurSettings({{key("Size"), 30}});
    }
    QFile ini(file());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // Each setting takes one line. In the expected one, \v is 11, the ten letters of Properties
    // and a closing zero, and \x5 is Size with its zero; \x1e is 30.
    const QList<QByteArray> lines = ini.readAll().split('\n');
    // The variant stream of a named type, then the entry: key length and
    // zero-terminated key, then an int variant holding 30.
    QVERIFY2(lines.contains(QByteArray("BlurSettings=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\vProperties\\0"
                                       "\\0\\0\\0\\x5Size\\0\\0\\0\\0\\x2\\0\\0\\0\\x1e)")),
             ini.fileName().toLocal8Bit());
}

void TestSettingsProvider::constructionLoadsQuietly()
{
    {
        // Plain QSettings prepares the file, so the value is there before any provider exists.
        QSettings stored(file(), QSettings::IniFormat);
        stored.setValue("updateCheckerEnabled", false);
    }
    SettingsProvider settings(file(), QSettings::IniFormat);
    // The value from the file has to be loaded by the constructor.
    QVERIFY(!settings.updateCheckerEnabled());
    // Loading must not leave the object's signals blocked, or no later change would be reported.
    QVERIFY(!settings.signalsBlocked());
}

void TestSettingsProvider::providerOfTheApplication()
{
    // The cast holds because main creates exactly this class.
    auto *app = static_cast<CApplicaiton *>(QCoreApplication::instance());
    // No settings have been given to the application yet, and the lookup must answer null.
    QVERIFY(!settingsProvider());
    CSettingsStorage plain(file(), QSettings::IniFormat);
    app->setSettings(&plain);
    // Settings are set now, but of the base class, so they do not count as a provider.
    QVERIFY(!settingsProvider());
    SettingsProvider provider(file(), QSettings::IniFormat);
    app->setSettings(&provider);
    QCOMPARE(settingsProvider(), &provider);
    // Both settings objects live on this function's stack; the application must not keep a pointer
    // to them afterwards.
    app->setSettings(nullptr);
}

// The application object is created by hand because providerOfTheApplication needs a CApplicaiton
// as the running instance, which the ready-made test macros do not create.
int main(int argc, char **argv)
{
    CApplicaiton app(argc, argv);
    TestSettingsProvider test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsprovider.moc"

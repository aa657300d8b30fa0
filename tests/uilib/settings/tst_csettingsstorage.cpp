/*
 * Runs CSettingsStorage against small INI files and checks the values it returns, the signals it
 * emits and the text it stores. For each data row init() makes a new directory, open() writes the
 * starting text there and builds a storage over it, and storedText() reads a key back through a
 * second QSettings. The tables name a key as a string, which access() turns into the typed getter,
 * setter and signal. Settings stored by their setter are tested apart from updateCheckerEnabled,
 * which stays in memory until save(). main() supplies the CApplicaiton whose first-run flag the
 * last test reads.
 */
#include "uilib/application/capplicaiton.h"
#include "uilib/settings/csettingsstorage.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Typed access to one key, so that one table covers every key.
struct KeyAccess
{
    // Text made by the SIGNAL() macro, the form QSignalSpy's string-based constructor takes. It
    // lets signals with different argument types share one field.
    const char *signal;
    std::function<QVariant(CSettingsStorage &)> get;
    std::function<void(CSettingsStorage &, const QVariant &)> set;
};

// Maps a key to its accessors. lastStyleId has a null getter, and calling an empty std::function
// throws, so that key may appear in the setters table but not in the getters table. An unknown key
// ends the program through qFatal(), which does not return, so no value is needed after it.
KeyAccess access(const QString &key)
{
    if (key == QLatin1String("lastScreen"))
        return {SIGNAL(lastScreenChanged(int)),
                [](CSettingsStorage &s) { return QVariant(s.lastScreen()); },
                [](CSettingsStorage &s, const QVariant &v) { s.setLastScreen(v.toInt()); }};
    if (key == QLatin1String("lastOpenFilePath"))
        return {SIGNAL(lastOpenFilePathChanged(QString)),
                [](CSettingsStorage &s) { return QVariant(s.lastOpenFilePath()); },
                [](CSettingsStorage &s, const QVariant &v) { s.setLastOpenFilePath(v.toString()); }};
    if (key == QLatin1String("showFirstStartWizard"))
        return {SIGNAL(showFirstStartWizardChanged(bool)),
                [](CSettingsStorage &s) { return QVariant(s.showFirstStartWizard()); },
                [](CSettingsStorage &s, const QVariant &v) { s.setShowFirstStartWizard(v.toBool()); }};
    if (key == QLatin1String("updateCheckerShowedVersion"))
        return {SIGNAL(updateCheckerShowedVersionChanged(QString)),
                [](CSettingsStorage &s) { return QVariant(s.updateCheckerShowedVersion()); },
                [](CSettingsStorage &s, const QVariant &v) { s.setUpdateCheckerShowedVersion(v.toString()); }};
    if (key == QLatin1String("lastStyleId"))
        return {SIGNAL(lastStyleIdChanged(QString)), nullptr,
                [](CSettingsStorage &s, const QVariant &v) { s.setLastStyleId(v.toString()); }};
    qFatal("no such key");
}

QString desktop()
{
    // value(0) gives an empty string when the platform reports no desktop folder, where first()
    // would need a non-empty list.
    return QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).value(0);
}

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    // The marker keeps a file that cannot be opened distinct from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// What a fresh reader finds under key in the root group.
QString storedText(const QString &fileName, const QString &key)
{
    QSettings reader(fileName, QSettings::IniFormat);
    // The default shows that the key is absent, which an empty string could not tell from a stored
    // empty value. Going through toString() lets numbers and booleans be compared as text, such as
    // "2" or "false".
    return reader.value(key, QStringLiteral("<absent>")).toString();
}

CApplicaiton *app()
{
    return dynamic_cast<CApplicaiton *>(QCoreApplication::instance());
}

} // namespace

class TestCSettingsStorage : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again before each data row, so no row sees a
    // file left by another.
    void init();
    void getters_data();
    void getters();
    void setters_data();
    void setters();
    void updateCheckerEnabledWaitsForSave();
    void load_data();
    void load();
    void firstRun();

private:
    // A storage over a settings file that starts with text (none when null).
    std::unique_ptr<CSettingsStorage> open(const QByteArray &text);

    // Owns the directory of the current run. Assigning a new one in init() deletes the previous
    // directory with its contents, so a storage must not outlive the run that opened it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_fileName;
};

void TestCSettingsStorage::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_fileName = m_dir->filePath(QStringLiteral("settings.ini"));
}

std::unique_ptr<CSettingsStorage> TestCSettingsStorage::open(const QByteArray &text)
{
    // Null and empty differ here: QByteArray() leaves the path untouched, while an empty but
    // non-null array would create an empty file. firstRun() relies on this when it opens an
    // existing file again without overwriting it.
    if (!text.isNull()) {
        QFile file(m_fileName);
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        // The text reaches the disk when file is destroyed at the end of this block, so the block
        // has to close before the storage opens the same path.
        file.write(text);
    }
    return std::make_unique<CSettingsStorage>(m_fileName, QSettings::IniFormat);
}

void TestCSettingsStorage::getters_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("lastScreen absent") << "lastScreen" << QByteArray() << QVariant(0);
    QTest::newRow("lastScreen number") << "lastScreen" << QByteArray("lastScreen=2\n") << QVariant(2);
    QTest::newRow("lastScreen no number") << "lastScreen" << QByteArray("lastScreen=abc\n") << QVariant(0);
    // A key inside a [window] section is window/lastScreen to QSettings, so the root key still
    // counts as absent and the default 0 is expected.
    QTest::newRow("lastScreen only in a group") << "lastScreen" << QByteArray("[window]\nlastScreen=4\n")
                                                << QVariant(0);
    QTest::newRow("lastOpenFilePath absent") << "lastOpenFilePath" << QByteArray() << QVariant(desktop());
    QTest::newRow("lastOpenFilePath text") << "lastOpenFilePath"
                                           << QByteArray("lastOpenFilePath=/srv/photos\n")
                                           << QVariant(QStringLiteral("/srv/photos"));
    // QSettings turns @Point(1 2) into a QPoint, which has no conversion to a string. The default
    // is expected then, not an empty path.
    QTest::newRow("lastOpenFilePath not convertible") << "lastOpenFilePath"
                                                      << QByteArray("lastOpenFilePath=@Point(1 2)\n")
                                                      << QVariant(desktop());
    QTest::newRow("showFirstStartWizard absent") << "showFirstStartWizard" << QByteArray() << QVariant(true);
    QTest::newRow("showFirstStartWizard false") << "showFirstStartWizard"
                                                << QByteArray("showFirstStartWizard=false\n") << QVariant(false);
    QTest::newRow("showFirstStartWizard 0") << "showFirstStartWizard"
                                            << QByteArray("showFirstStartWizard=0\n") << QVariant(false);
    // The QRect read here cannot become a bool. The expected true is the default; a plain toBool()
    // on it would give false.
    QTest::newRow("showFirstStartWizard not convertible") << "showFirstStartWizard"
                                                          << QByteArray("showFirstStartWizard=@Rect(1 2 3 4)\n")
                                                          << QVariant(true);
    QTest::newRow("updateCheckerShowedVersion absent") << "updateCheckerShowedVersion" << QByteArray()
                                                       << QVariant(QString());
    QTest::newRow("updateCheckerShowedVersion text") << "updateCheckerShowedVersion"
                                                     << QByteArray("updateCheckerShowedVersion=1.2.0\n")
                                                     << QVariant(QStringLiteral("1.2.0"));
}

void TestCSettingsStorage::getters()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, file);
    QFETCH(QVariant, expected);

    auto storage = open(file);
    QVERIFY(storage);
    const QVariant actual = access(key).get(*storage);
    // QVariant can treat values of different types as equal, such as 0 and false, so the types are
    // compared first. The getter's return type decides the type of actual.
    QCOMPARE(actual.userType(), expected.userType());
    QCOMPARE(actual, expected);
}

void TestCSettingsStorage::setters_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<QString>("stored");

    QTest::newRow("absent int") << "lastScreen" << QByteArray() << QVariant(2) << 1 << "2";
    // A value read from an INI file arrives as the string "2", while the setter gets the number 2.
    // They have to count as equal, so no signal is expected.
    QTest::newRow("text 2 equals 2") << "lastScreen" << QByteArray("lastScreen=2\n") << QVariant(2) << 0 << "2";
    QTest::newRow("other number") << "lastScreen" << QByteArray("lastScreen=1\n") << QVariant(2) << 1 << "2";
    // The getter returns 0 for "abc" as well, yet setting 0 must store it and emit: the comparison
    // is with what is stored, not with what the getter reports.
    QTest::newRow("no number, set 0") << "lastScreen" << QByteArray("lastScreen=abc\n") << QVariant(0) << 1
                                      << "0";
    QTest::newRow("text true equals true") << "showFirstStartWizard"
                                           << QByteArray("showFirstStartWizard=true\n") << QVariant(true) << 0
                                           << "true";
    QTest::newRow("text true, set false") << "showFirstStartWizard"
                                          << QByteArray("showFirstStartWizard=true\n") << QVariant(false) << 1
                                          << "false";
    // The getter would already return the default true, but the key is missing, so the first call
    // has to write it and emit once.
    QTest::newRow("absent never equals") << "showFirstStartWizard" << QByteArray() << QVariant(true) << 1
                                         << "true";
    QTest::newRow("same path") << "lastOpenFilePath" << QByteArray("lastOpenFilePath=/srv/a\n")
                               << QVariant(QStringLiteral("/srv/a")) << 0 << "/srv/a";
    // Checks non-Latin text and a comma, which separates list items in INI syntax; the path has to
    // come back as one string.
    QTest::newRow("cyrillic path") << "lastOpenFilePath" << QByteArray()
                                   << QVariant(QStringLiteral("/home/пользователь/Фото, лето")) << 1
                                   << "/home/пользователь/Фото, лето";
    QTest::newRow("new version") << "updateCheckerShowedVersion"
                                 << QByteArray("updateCheckerShowedVersion=1.2\n")
                                 << QVariant(QStringLiteral("1.3")) << 1 << "1.3";
    QTest::newRow("style id") << "lastStyleId" << QByteArray() << QVariant(QStringLiteral("VlStyle")) << 1
                              << "VlStyle";
}

void TestCSettingsStorage::setters()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, file);
    QFETCH(QVariant, value);
    QFETCH(int, emitted);
    QFETCH(QString, stored);

    auto storage = open(file);
    QVERIFY(storage);
    // Read after the storage is built, so whatever its constructor has done to the file by now
    // belongs to the baseline.
    const QByteArray before = readAll(m_fileName);
    const KeyAccess keyAccess = access(key);
    QSignalSpy spy(storage.get(), keyAccess.signal);

    // The second call always finds the value stored.
    keyAccess.set(*storage, value);
    keyAccess.set(*storage, value);
    // Two calls with one value give at most one signal. For "absent int" the first call stores 2
    // and emits, and the second finds 2 and stays silent, so the count is 1.
    QCOMPARE(spy.count(), emitted);
    if (emitted)
        QCOMPARE(spy.first().first(), value);

    // QSettings may hold changes back, so they are flushed before the bytes of the file are
    // compared.
    storage->sync();
    if (emitted == 0)
        QCOMPARE(readAll(m_fileName), before);
    QCOMPARE(storedText(m_fileName, key), stored);
}

void TestCSettingsStorage::updateCheckerEnabledWaitsForSave()
{
    auto storage = open(QByteArray());
    QSignalSpy spy(storage.get(), &CSettingsStorage::updateCheckerEnabledChanged);
    // The cached value starts as true, so setting true changes nothing and must stay silent.
    storage->setUpdateCheckerEnabled(true);
    QCOMPARE(spy.count(), 0);
    storage->setUpdateCheckerEnabled(false);
    storage->setUpdateCheckerEnabled(false);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first(), QVariant(false));
    QVERIFY(!storage->updateCheckerEnabled());

    storage->sync();
    // sync() flushes what was handed to QSettings, and the setter has handed over nothing yet. The
    // key shows up after save().
    QCOMPARE(storedText(m_fileName, QStringLiteral("updateCheckerEnabled")), QStringLiteral("<absent>"));
    storage->save();
    storage->sync();
    QCOMPARE(storedText(m_fileName, QStringLiteral("updateCheckerEnabled")), QStringLiteral("false"));
    // save() writes both switches: this one was not touched by the test and is stored with its
    // starting value true.
    QCOMPARE(storedText(m_fileName, QStringLiteral("registerAsDefaultApp")), QStringLiteral("true"));
}

void TestCSettingsStorage::load_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("cachedUpdateChecker");
    // The values emitted over both load() calls, in order. An empty list means that the cached
    // value already matched.
    QTest::addColumn<QVariantList>("updateCheckerSignals");
    QTest::addColumn<QVariantList>("defaultAppSignals");

    const QVariantList none;
    const QVariantList off{false};
    QTest::newRow("absent") << QByteArray() << true << none << none;
    QTest::newRow("true") << QByteArray("updateCheckerEnabled=true\nregisterAsDefaultApp=true\n") << true << none
                          << none;
    QTest::newRow("update checker off") << QByteArray("updateCheckerEnabled=false\n") << true << off << none;
    QTest::newRow("default app off") << QByteArray("registerAsDefaultApp=false\n") << true << none << off;
    QTest::newRow("both off") << QByteArray("updateCheckerEnabled=false\nregisterAsDefaultApp=0\n") << true
                              << off << off;
    QTest::newRow("not convertible") << QByteArray("updateCheckerEnabled=@Point(1 2)\n") << true << none
                                     << none;
    // An absent key loads as true, so a cache switched off beforehand changes back and announces
    // true.
    QTest::newRow("cache off, file absent") << QByteArray() << false << QVariantList{true} << none;
}

void TestCSettingsStorage::load()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, cachedUpdateChecker);
    QFETCH(QVariantList, updateCheckerSignals);
    QFETCH(QVariantList, defaultAppSignals);

    auto storage = open(file);
    QVERIFY(storage);
    // Done before the spies exist, so the signal from this preparation is not counted.
    storage->setUpdateCheckerEnabled(cachedUpdateChecker);
    QSignalSpy updateChecker(storage.get(), &CSettingsStorage::updateCheckerEnabledChanged);
    QSignalSpy defaultApp(storage.get(), &CSettingsStorage::registerAsDefaultAppChanged);

    storage->load();
    // The second load() finds the cache equal to the file, so it must add no signal.
    storage->load();
    QVariantList values;
    for (const QVariantList &args : qAsConst(updateChecker))
        values << args.first();
    QCOMPARE(values, updateCheckerSignals);
    values.clear();
    for (const QVariantList &args : qAsConst(defaultApp))
        values << args.first();
    QCOMPARE(values, defaultAppSignals);
    // The last value announced must be the one the getter returns; without a signal the cached
    // value stays. With "cache off, file absent" the list is {true}, so true is expected.
    QCOMPARE(storage->updateCheckerEnabled(),
             updateCheckerSignals.isEmpty() ? cachedUpdateChecker : updateCheckerSignals.last().toBool());
    // This switch starts as true in each row and the table announces nothing but false for it, so
    // an empty list means it is still true.
    QCOMPARE(storage->registerAsDefaultApp(), defaultAppSignals.isEmpty());
}

void TestCSettingsStorage::firstRun()
{
    // The flag belongs to the application object, which all tests share. Clearing it first proves
    // that opening a storage without a FirstRun key sets it.
    app()->setFirstRun(false);
    auto storage = open(QByteArray());
    QVERIFY(app()->firstRun());
    // Destroying the storage flushes its QSettings, so the key is looked up after the writer is
    // gone.
    storage.reset();
    QCOMPARE(storedText(m_fileName, QStringLiteral("FirstRun")), QStringLiteral("false"));

    // The file now holds FirstRun=false and is left as it is, so this second start must clear the
    // flag.
    storage = open(QByteArray());
    QVERIFY(!app()->firstRun());
}

// Written out by hand because app() needs a CApplicaiton as the application instance, and
// QTEST_MAIN would create a plain Qt application.
int main(int argc, char **argv)
{
    CApplicaiton app(argc, argv);
    TestCSettingsStorage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_csettingsstorage.moc"

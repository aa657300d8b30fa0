/*
 * Checks how key presses, key sequences and entry ids are resolved to hotkey entries and action
 * ids. Key events are built by hand from a scan code, a Qt key and modifiers, so a key's position
 * and what the layout reports for it can differ at will. Before each function, and before each
 * data row, init hands the application a provider on an empty settings file in a new folder, so
 * keys stored by one run do not reach the next. The lookups take no settings argument and follow
 * whatever provider the application holds at the time of the call.
 */
#include "app/hotkey.h"
#include "app/hotkeys.h"
#include "app/hotkeysstream.h"
#include "app/settingsprovider.h"
#include "app/streamoperators.h"
#include "uilib/application/capplicaiton.h"

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

// X key codes of the positions used below.
enum ScanCode : quint32 {
    // With 0 the lookup falls back to the key in the event, as the rows named "no position"
    // expect.
    NoScanCode = 0,
    ScanMinus = 20,
    ScanEqual = 21,
    ScanQ = 24,
    ScanS = 39,
    ScanZ = 52,
    ScanKeypadMinus = 82,
    ScanKeypadPlus = 86,
    ScanKeypad1 = 87,
    ScanRight = 114,
    ScanDelete = 119,
};

// What a Cyrillic layout reports at the Latin S: the letter's code point.
constexpr int cyrillicYeru = 0x042B;

class TestHotkeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keyEvents_data();
    void keyEvents();
    void nothingWhileMouseButtonHeld();
    void entriesById_data();
    void entriesById();
    void entryBySequence();
    void storedKeysOverrideTable();
    void virtualKeyTable_data();
    void virtualKeyTable();

private:
    // Declared before the settings so that it is destroyed after them: members go in reverse
    // order, and the provider may still write its file while the folder exists.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsProvider> m_settings;
};

void TestHotkeys::initTestCase()
{
    // QSettings writes a custom type such as Hotkeys through its stream operators, which must be
    // known before storedKeysOverrideTable stores and reads a list.
    registerStreamOperators();
}

void TestHotkeys::init()
{
    m_dir.reset(new QTemporaryDir);
    m_settings.reset(new SettingsProvider(m_dir->filePath("settings.ini"), QSettings::IniFormat));
    // The cast is unchecked and holds because main creates a CApplicaiton. m_settings keeps
    // ownership of the provider.
    static_cast<CApplicaiton *>(QCoreApplication::instance())->setSettings(m_settings.get());
}

void TestHotkeys::cleanup()
{
    // The application has to let go of the pointer before the provider is destroyed, or it would
    // be left dangling.
    static_cast<CApplicaiton *>(QCoreApplication::instance())->setSettings(nullptr);
    m_settings.reset();
}

void TestHotkeys::keyEvents_data()
{
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("action");

    // Modifiers travel as int to fit the column; keyEvents turns them back into
    // Qt::KeyboardModifiers.
    const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, keypad = Qt::KeypadModifier;
    // The key at the Latin S of a Cyrillic layout.
    QTest::newRow("cyrillic layout S") << quint32(ScanS) << cyrillicYeru << 0 << int(HotKey::KI_Select);
    QTest::newRow("cyrillic layout Ctrl+S") << quint32(ScanS) << cyrillicYeru << ctrl
                                            << int(HotKey::KI_Save);
    // One position gives three actions by its modifiers: S alone KI_Select, with Ctrl KI_Save,
    // with Ctrl and Shift KI_Save_As. An extra Shift must therefore not be ignored.
    QTest::newRow("Ctrl+Shift+S") << quint32(ScanS) << int(Qt::Key_S) << (ctrl | shift) << int(HotKey::KI_Save_As);
    QTest::newRow("Ctrl+Shift+Z") << quint32(ScanZ) << int(Qt::Key_Z) << (ctrl | shift) << int(HotKey::KI_Redo);
    // The keypad modifier must not spoil the match: position 86 with Ctrl and keypad gives the
    // same action as position 21 with Ctrl, where the key reported is Key_Equal.
    QTest::newRow("Ctrl+keypad plus") << quint32(ScanKeypadPlus) << int(Qt::Key_Plus) << (ctrl | keypad)
                                      << int(HotKey::KI_Zoom_In);
    QTest::newRow("Ctrl+main plus key") << quint32(ScanEqual) << int(Qt::Key_Equal) << ctrl << int(HotKey::KI_Zoom_In);
    QTest::newRow("Ctrl+keypad minus") << quint32(ScanKeypadMinus) << int(Qt::Key_Minus) << (ctrl | keypad)
                                       << int(HotKey::KI_Zoom_Out);
    QTest::newRow("Ctrl+minus") << quint32(ScanMinus) << int(Qt::Key_Minus) << ctrl << int(HotKey::KI_Zoom_Out);
    // With Num Lock off the layout reports End; the position is still 1.
    QTest::newRow("Ctrl+keypad 1") << quint32(ScanKeypad1) << int(Qt::Key_End) << (ctrl | keypad)
                                   << int(HotKey::KI_Fit_To_Screen);
    QTest::newRow("Delete") << quint32(ScanDelete) << int(Qt::Key_Delete) << 0 << int(HotKey::KI_Delete);
    QTest::newRow("Right") << quint32(ScanRight) << int(Qt::Key_Right) << 0 << int(HotKey::KI_NextImage);
    QTest::newRow("Ctrl+Right") << quint32(ScanRight) << int(Qt::Key_Right) << ctrl << int(HotKey::KI_RotateRight);
    QTest::newRow("Ctrl+Q has no action") << quint32(ScanQ) << int(Qt::Key_Q) << ctrl << 0;
    QTest::newRow("Shift+S has no action") << quint32(ScanS) << int(Qt::Key_S) << shift << 0;
    // A position that is not known gives 0 although the event's key is S: the fallback to the key
    // is for scan code 0, not for a failed position.
    QTest::newRow("unknown position") << quint32(250) << int(Qt::Key_S) << 0 << 0;
    // Without a key position the event's own key counts.
    QTest::newRow("no position S") << quint32(NoScanCode) << int(Qt::Key_S) << 0 << int(HotKey::KI_Select);
    QTest::newRow("no position Ctrl+keypad plus") << quint32(NoScanCode) << int(Qt::Key_Plus) << (ctrl | keypad)
                                                  << int(HotKey::KI_Zoom_In);
    QTest::newRow("no position cyrillic") << quint32(NoScanCode) << cyrillicYeru << 0 << 0;
    QTest::newRow("no position no key") << quint32(NoScanCode) << 0 << 0 << 0;
}

void TestHotkeys::keyEvents()
{
    QFETCH(quint32, scanCode);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, action);

    // The last two arguments, native virtual key and native modifiers, stay 0, so the result rests
    // on position, key and Qt modifiers.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), scanCode, 0, 0);
    QCOMPARE(hotkeyActionForKeyEvent(&event), action);
}

void TestHotkeys::nothingWhileMouseButtonHeld()
{
    QWidget widget;
    widget.resize(100, 100);
    widget.show();
    // The simulated press needs a window that is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QKeyEvent event(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, ScanS, 0, 0);
    QCOMPARE(hotkeyActionForKeyEvent(&event), int(HotKey::KI_Select));
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    // Proves that the press has reached the global button state, so the 0 expected next can be put
    // down to the held button.
    QCOMPARE(QGuiApplication::mouseButtons(), Qt::LeftButton);
    QCOMPARE(hotkeyActionForKeyEvent(&event), 0);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QCOMPARE(hotkeyActionForKeyEvent(&event), int(HotKey::KI_Select));
}

void TestHotkeys::entriesById_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("flag");

    QTest::newRow("new") << int(HotKey::KI_New) << int(HotKey::KG_File) << "Ctrl+N" << "" << true;
    QTest::newRow("paste") << int(HotKey::KI_Paste) << int(HotKey::KG_Edit) << "Ctrl+V" << "" << false;
    QTest::newRow("zoom in") << int(HotKey::KI_Zoom_In) << int(HotKey::KG_Zooming) << "Ctrl++"
                             << ":/svg/zoom/zoom_in.svg" << true;
    QTest::newRow("collage") << int(HotKey::KI_Collage_Maker) << int(HotKey::KG_Tools) << "M"
                             << ":/svg/maintools/collage_maker.svg" << true;
    // Ids on both sides of the table, 39 being one more than the 38 entries loadHotkeys returns.
    // Group 0 marks a row where no entry is expected; the flag is true even then.
    QTest::newRow("id 0") << 0 << 0 << "" << "" << true;
    QTest::newRow("id 39") << 39 << 0 << "" << "" << true;
}

void TestHotkeys::entriesById()
{
    QFETCH(int, id);
    QFETCH(int, group);
    QFETCH(QString, keys);
    QFETCH(QString, icon);
    QFETCH(bool, flag);

    const HotkeyEntry entry = hotkeyFor(id);
    // An id without an entry gives back id 0, not the id asked for: 39 gives 0, while KI_New gives
    // itself.
    QCOMPARE(entry.id, group ? id : 0);
    QCOMPARE(entry.group, group);
    QCOMPARE(entry.keys, keys);
    QCOMPARE(entry.icon, icon);
    QCOMPARE(entry.flag, flag);
}

void TestHotkeys::entryBySequence()
{
    QCOMPARE(hotkeyFor(QKeySequence("Ctrl+Shift+K")).id, int(HotKey::KI_Add_Image));
    QCOMPARE(hotkeyFor(QKeySequence(Qt::CTRL | Qt::Key_Plus)).id, int(HotKey::KI_Zoom_In));
    QCOMPARE(hotkeyFor(QKeySequence("Ctrl+Q")).id, 0);
    QCOMPARE(hotkeyFor(QKeySequence()).id, 0);
}

void TestHotkeys::storedKeysOverrideTable()
{
    Hotkeys changed{{int(HotKey::KG_File), int(HotKey::KI_New), "Ctrl+Alt+N", QString(), true},
                    {int(HotKey::KG_Tools), int(HotKey::KI_Blur), QString(), QString(), true}};
    {
        // The inner scope destroys the QSettings object, which writes the file out before it is
        // copied.
        QSettings written(m_dir->filePath("written.ini"), QSettings::IniFormat);
        written.setValue("Hotkeys", QVariant::fromValue(changed));
    }
    // Read back from the file's text, as at the next start.
    QVERIFY(QFile::copy(m_dir->filePath("written.ini"), m_dir->filePath("stored.ini")));
    // The reset destroys the provider from init while the application still points to it, so
    // setSettings must follow before a lookup is made.
    m_settings.reset(new SettingsProvider(m_dir->filePath("stored.ini"), QSettings::IniFormat));
    static_cast<CApplicaiton *>(QCoreApplication::instance())->setSettings(m_settings.get());

    const Hotkeys table = loadHotkeys();
    // Stored entries are laid over the table and do not replace it: two are stored, 38 come back,
    // and KI_Open keeps Ctrl+O.
    QCOMPARE(table.size(), 38);
    QCOMPARE(hotkeyFor(int(HotKey::KI_New)).keys, QString("Ctrl+Alt+N"));
    QCOMPARE(hotkeyFor(int(HotKey::KI_Open)).keys, QString("Ctrl+O"));

    const QKeyEvent ctrlAltN(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier, 57, 0, 0);
    QCOMPARE(hotkeyActionForKeyEvent(&ctrlAltN), int(HotKey::KI_New));
    // New keys take the place of the old ones and are not added to them, so Ctrl+N no longer leads
    // to KI_New.
    const QKeyEvent ctrlN(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, 57, 0, 0);
    QCOMPARE(hotkeyActionForKeyEvent(&ctrlN), 0);
    // An action stored without keys has none: a key press without a key
    // does not reach it.
    const QKeyEvent none(QEvent::KeyPress, 0, Qt::NoModifier, 0, 0, 0);
    QCOMPARE(hotkeyActionForKeyEvent(&none), 0);
    const QKeyEvent b(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, 56, 0, 0);
    QCOMPARE(hotkeyActionForKeyEvent(&b), 0);
}

void TestHotkeys::virtualKeyTable_data()
{
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<int>("key");

    QTest::newRow("letter") << 0x4B << int(Qt::Key_K);
    QTest::newRow("digit") << 0x37 << int(Qt::Key_7);
    // Keypad and main digits share a Qt key: 0x67 and 0x37 both give Key_7.
    QTest::newRow("keypad digit") << 0x67 << int(Qt::Key_7);
    QTest::newRow("keypad plus") << 0x6B << int(Qt::Key_Plus);
    QTest::newRow("keypad separator") << 0x6C << int(Qt::Key_Comma);
    QTest::newRow("F24") << 0x87 << int(Qt::Key_F24);
    // A key with two signs is known by the shifted one: grave gives Key_AsciiTilde, quote gives
    // Key_QuoteDbl.
    QTest::newRow("grave") << 0xC0 << int(Qt::Key_AsciiTilde);
    QTest::newRow("quote") << 0xDE << int(Qt::Key_QuoteDbl);
    QTest::newRow("windows key") << 0x5C << int(Qt::Key_Meta);
    QTest::newRow("right control") << 0xA3 << int(Qt::Key_Control);
    QTest::newRow("no meaning") << 0x3A << int(Qt::Key_unknown);
    // Values outside the table on either side must give Key_unknown, so the range has to be
    // checked before the value is used as an index.
    QTest::newRow("above the table") << 0x100 << int(Qt::Key_unknown);
    QTest::newRow("negative") << -1 << int(Qt::Key_unknown);
}

void TestHotkeys::virtualKeyTable()
{
    QFETCH(int, virtualKey);
    QFETCH(int, key);
    QCOMPARE(virtualKeyToQtKey(virtualKey), key);
}

int main(int argc, char **argv)
{
    // Created before the test object and destroyed after it, since init and cleanup reach the
    // application through QCoreApplication::instance.
    CApplicaiton app(argc, argv);
    TestHotkeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hotkeys.moc"

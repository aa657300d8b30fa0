/*
 * Checks the dialog that asks for the size, colour and background of a new picture, down to the
 * picture it hands over. open() shows it over a fresh window, and NewImageControls then finds its
 * widgets for the test to work with. A picture on the clipboard becomes the starting background,
 * so tests fill the clipboard before open() and init() empties it. Other tests measure the cost:
 * the peak memory while a size is typed, the busy cursor, and a lack of memory, which is tried in
 * a child process.
 */
#include "app/resolution.h"
#include "app/ui.h"
#include "dialogs/color/colorbutton.h"
#include "dialogs/newimagedialog.h"
#include "dialogs/preview.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/widgets/pespinbox.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialogmessage.h"
#include "uilib/windows/cwindowmenu.h"

#include "../addressspacelimit.h"
#include "../applicationtestmain.h"
#include "../busycursorseen.h"
#include "../childrun.h"
#include "../dialoganswers.h"
#include "../filedialogshown.h"
#include "../widgettest.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <fstream>

EDITOR_ALLOCATIONS_MAY_FAIL

namespace {

// The dialog's controls, found as a user sees them.
struct NewImageControls
{
    // The two number fields are told apart by their order alone, width before height, so a field
    // added in front of them would shift both. value() gives null when one is missing. The lock
    // and the remove button are known by their style types, and "Создать" by the code 2, the same
    // one the tests pass to done().
    explicit NewImageControls(NewImageDialog *dialog)
        : dialog(dialog)
    {
        const QList<PESpinBox *> fields = dialog->findChildren<PESpinBox *>();
        width = fields.value(0);
        height = fields.value(1);
        combo = dialog->findChild<CComboBase *>();
        for (CButton *button : dialog->findChildren<CButton *>()) {
            if (button->styleType() == 1052)
                lock = button;
            else if (button->styleType() == 1029)
                remove = button;
        }
        create = qobject_cast<CButton *>(dialog->button(2));
        preview = dialog->findChild<Preview *>();
        auto *selector = dialog->findChild<ColorSelector *>();
        // The first is the selector's own button for any colour.
        palette = selector->findChildren<ColorButton *>(QString(), Qt::FindDirectChildrenOnly).mid(1);
    }

    QSize size() const { return QSize(width->value(), height->value()); }
    // The custom row is known by its data, 0, not by its text.
    bool custom() const { return combo->currentData() == QVariant(0); }
    // A row of the size menu chosen, as a click on it does.
    void choosePreset(const QString &text)
    {
        for (CButton *row : combo->menu()->findChildren<CButton *>()) {
            if (row->text() == text)
                row->setChecked(true);
        }
    }

    // Typed into a field as a person does: all of it selected, then the digits.
    static void type(PESpinBox *field, int value)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::number(value));
    }

    // As a click on the lock does; its handler runs from the event loop.
    void toggleLock(bool on)
    {
        // Only a signal that arrives while wait() runs counts, so call this for a real change of
        // state: a lock that is already as wanted has nothing to send, and the wait would time
        // out.
        QSignalSpy toggled(lock, &CButton::toggled);
        lock->setChecked(on);
        QVERIFY(toggled.wait());
    }

    NewImageDialog *dialog;
    PESpinBox *width = nullptr;
    PESpinBox *height = nullptr;
    CComboBase *combo = nullptr;
    CButton *lock = nullptr;
    CButton *remove = nullptr;
    CButton *create = nullptr;
    Preview *preview = nullptr;
    QList<ColorButton *> palette; // transparent, black, white
};

// Left half red, right half blue.
QImage halves(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    // The right part takes what the halving leaves over, so an odd width is filled to its last
    // column: 7 gives 3 red and 4 blue.
    painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), Qt::blue);
    return image;
}

// Colours with every alpha, so that smoothing and blending show in each byte.
QImage patterned(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(x * 37 % 256, y * 53 % 256, (x * y) % 256, (x + 3 * y) % 256));
    }
    return image;
}

// The picture as the dialog used to compose it at each change.
QImage composedAsBefore(const QSize &size, const QColor &color, const QImage &background)
{
    // The colour goes first and the stretched background over it, so the colour shows through
    // wherever the background is not opaque. The format and the smooth scaling matter as much as
    // the order, because createdAsBefore() compares the result pixel by pixel.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    if (!background.isNull()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, background.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return image;
}

// The most memory the process has held since the last reset, in bytes.
qint64 peakResident()
{
    // Linux gives the high-water mark of resident memory as VmHWM, in kilobytes: a value of 2048
    // returns 2097152. Without such an entry the loop runs to the end and the result is -1.
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            qint64 kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return -1;
}

bool resetPeakResident()
{
    // Writing 5 here makes Linux set VmHWM back to what the process holds now. The stream buffers
    // its text, so it is closed before good() is asked; a refused write shows only then.
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return clear.good();
}

} // namespace

class TestNewImageDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsAtFullHd();
    void sizeAndLock_data();
    void sizeAndLock();
    void sizeOfZeroCannotBeCreated();
    void largeSizeShowsBusy_data();
    void largeSizeShowsBusy();
    void createdAsBefore_data();
    void createdAsBefore();
    void changeMakesNoFullPicture();
    void noMemoryAtCreate_data();
    void noMemoryAtCreate();
    void clipboardPrefill_data();
    void clipboardPrefill();
    void backgroundIsStretched();
    void backgroundFromAFile_data();
    void backgroundFromAFile();
    void createHandsOverThePicture();

private:
    // The dialog shown over the window; result, when given, takes the
    // picture it creates.
    NewImageDialog *open(QImage *result = nullptr);

    QTemporaryDir m_dir;
    QScopedPointer<QWidget> m_window;
    // Turns null by itself when the dialog is deleted, which is how the tests see that it has
    // closed for good.
    QPointer<NewImageDialog> m_dialog;
};

void TestNewImageDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(Ui::instance());
    // The space in the name is there for clipboardPrefill_data(), where it makes the file's URL
    // percent-encoded.
    QVERIFY(halves(QSize(90, 60)).save(m_dir.filePath("a b.png")));
    QVERIFY(halves(QSize(90, 60)).save(m_dir.filePath("plain.png")));
}

void TestNewImageDialog::init()
{
    // A picture left by an earlier row would give the next dialog its size and background.
    QGuiApplication::clipboard()->clear();
    m_window.reset(new QWidget);
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
}

void TestNewImageDialog::cleanup()
{
    // Taken off first, because the handlers set by the tests refer to local lists that are gone by
    // now. Deleting m_dialog does nothing when the dialog has already deleted itself.
    CDialog::setExecAnswer(nullptr);
    delete m_dialog;
    m_window.reset();
}

NewImageDialog *TestNewImageDialog::open(QImage *result)
{
    m_dialog = new NewImageDialog(result, m_window.data());
    m_dialog->updateTexts();
    m_dialog->showDialog(CWindow::CenteredOnParent);
    return m_dialog;
}

void TestNewImageDialog::startsAtFullHd()
{
    NewImageControls c(open());
    QVERIFY(QTest::qWaitForWindowExposed(c.dialog));
    QCOMPARE(c.size(), QSize(1920, 1080));
    QCOMPARE(c.combo->currentText(), QString("1920x1080 px"));
    QVERIFY(!c.lock->isChecked());
    QVERIFY(!c.remove->isVisible());
    QVERIFY(c.create->isEnabled());
    QCOMPARE(c.create->text(), QString("Создать"));
    QCOMPARE(c.width->maximum(), 10000);
    const QImage image = c.dialog->image();
    QCOMPARE(image.size(), QSize(1920, 1080));
    // The starting colour is transparent, so a pixel in the middle has no alpha.
    QCOMPARE(image.pixelColor(960, 540).alpha(), 0);
    // The custom row is first and the presets follow, largest first.
    QStringList rows;
    for (CButton *row : c.combo->menu()->findChildren<CButton *>())
        rows << row->text();
    QCOMPARE(rows.value(0), QString("Свой вариант"));
    QCOMPARE(rows.value(1), QString("3840x2160 px"));
    QCOMPARE(rows.value(10), QString("1024x768 px"));
    QTest::qWait(300);
    QVERIFY(c.dialog->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/newimagedialog.png")));
}

void TestNewImageDialog::sizeAndLock_data()
{
    QTest::addColumn<bool>("lock");        // the lock turned on at 1920 x 1080
    QTest::addColumn<QString>("preset");   // then a preset chosen
    QTest::addColumn<bool>("byWidth");     // then the width typed, else the height
    QTest::addColumn<int>("typed");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("locked");

    // The other side follows the proportion and is rounded: 1000 * 1080 / 1920 is 562.5 and gives
    // 563. A height of 540 gives exactly 960.
    QTest::newRow("locked, width") << true << QString() << true << 1000 << QSize(1000, 563) << true;
    QTest::newRow("locked, height") << true << QString() << false << 540 << QSize(960, 540) << true;
    QTest::newRow("unlocked, width") << false << QString() << true << 1000 << QSize(1000, 1080) << false;
    // The preset replaces the proportion the lock took at 1920 x 1080: 2048 * 768 / 1024 is 1536,
    // where 16:9 would give 1152.
    QTest::newRow("locked, 4:3 preset") << true << "1024x768 px" << true << 2048 << QSize(2048, 1536) << true;
    // Choosing a preset turns the lock on even if it was off, so the height follows: 683 * 768 /
    // 1366 is 384.
    QTest::newRow("preset locks") << false << "1366x768 px" << true << 683 << QSize(683, 384) << true;
}

void TestNewImageDialog::sizeAndLock()
{
    QFETCH(bool, lock);
    QFETCH(QString, preset);
    QFETCH(bool, byWidth);
    QFETCH(int, typed);
    QFETCH(QSize, size);
    QFETCH(bool, locked);

    NewImageControls c(open());
    QVERIFY(QTest::qWaitForWindowExposed(c.dialog));
    if (lock)
        c.toggleLock(true);
    if (!preset.isEmpty()) {
        c.choosePreset(preset);
        // Waits for the menu and for the fields as well. A value set before the preset has reached
        // them could be overwritten by it.
        QTRY_COMPARE(c.combo->currentText(), preset);
        QTRY_COMPARE(sizeText(Resolution::fromSize(c.size())), preset);
        QVERIFY(c.lock->isChecked());
    }
    (byWidth ? c.width : c.height)->setValue(typed);
    QCOMPARE(c.size(), size);
    QCOMPARE(c.lock->isChecked(), locked);
    QVERIFY(c.custom());
    QCOMPARE(c.combo->currentText(), QString("Свой вариант"));
    QCOMPARE(c.dialog->image().size(), size);
}

void TestNewImageDialog::sizeOfZeroCannotBeCreated()
{
    QImage result;
    NewImageControls c(open(&result));
    QVERIFY(QTest::qWaitForWindowExposed(c.dialog));

    c.width->setValue(0);
    QVERIFY(c.dialog->image().isNull());
    QVERIFY(!c.create->isEnabled());
    // No proportion to keep: the lock turns itself off again.
    c.lock->setChecked(true);
    QTRY_VERIFY(!c.lock->isChecked());
    c.height->setValue(500);
    QCOMPARE(c.size(), QSize(0, 500));

    // The code of "Создать" is passed directly, as the button is disabled. With a side of zero the
    // dialog has to stay open and leave result untouched, not merely keep the button grey.
    c.dialog->done(2);
    QVERIFY(c.dialog->isVisible());
    QVERIFY(result.isNull());

    c.width->setValue(700);
    QVERIFY(c.create->isEnabled());
    c.dialog->done(2);
    QCOMPARE(result.size(), QSize(700, 500));
    QTRY_VERIFY(!m_dialog);
}

// Whether the busy cursor showed each time the watched widget was enabled,
// disabled or closed.
class BusyAtEvents : public QObject
{
public:
    explicit BusyAtEvents(QObject *watched) { watched->installEventFilter(this); }
    QList<bool> busy;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange || event->type() == QEvent::Close)
            busy << busyCursorShown();
        // It only watches: false lets the event go on to its widget.
        return false;
    }
};

// A change of size is quick at any size and shows no busy cursor; a large
// picture is made under it when "Создать" hands it over, a small one without.
void TestNewImageDialog::largeSizeShowsBusy_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("busy");
    QTest::newRow("large") << QSize(4000, 3000) << true;
    QTest::newRow("small") << QSize(700, 500) << false;
}

void TestNewImageDialog::largeSizeShowsBusy()
{
    QFETCH(QSize, size);
    QFETCH(bool, busy);

    QImage result;
    NewImageControls c(open(&result));
    QVERIFY(QTest::qWaitForWindowExposed(c.dialog));
    // A width of zero disables "Создать", so the real width set further down enables it again and
    // leaves exactly one event to look at.
    c.width->setValue(0);
    QTRY_VERIFY(!c.lock->isChecked());
    c.height->setValue(size.height());
    QVERIFY(!c.create->isEnabled());

    BusyAtEvents button(c.create);
    c.width->setValue(size.width());
    QCOMPARE(button.busy, QList<bool>{false});

    // Installed just before the click, so the list holds the one Close event. For 4000 x 3000 the
    // cursor still has to be busy at that moment, and the last check wants it gone afterwards.
    BusyAtEvents dialog(c.dialog);
    WidgetTest::click(c.create);
    QTRY_VERIFY(!m_dialog);
    QCOMPARE(result.size(), size);
    QCOMPARE(dialog.busy, QList<bool>{busy});
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestNewImageDialog::createdAsBefore_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("color"); // in the palette: transparent, black, white
    QTest::addColumn<bool>("background");

    QTest::newRow("small, black") << QSize(7, 5) << 1 << false;
    QTest::newRow("mid, white") << QSize(1500, 900) << 2 << false;
    QTest::newRow("small, picture") << QSize(7, 5) << 0 << true;
    QTest::newRow("mid, picture over black") << QSize(1500, 900) << 1 << true;
    QTest::newRow("narrow, picture over white") << QSize(1200, 3) << 2 << true;
}

// The picture handed over is the very one the dialog used to compose, and
// the preview keeps its proportions.
void TestNewImageDialog::createdAsBefore()
{
    QFETCH(QSize, size);
    QFETCH(int, color);
    QFETCH(bool, background);

    QImage picture;
    if (background) {
        auto *mime = new QMimeData;
        mime->setImageData(patterned(QSize(61, 47)));
        QGuiApplication::clipboard()->setMimeData(mime);
        // Read back from the clipboard and not taken from patterned(), so that whatever the
        // clipboard does to the picture is in the expected result too.
        picture = QGuiApplication::clipboard()->image();
        QVERIFY(!picture.isNull());
    }
    QImage result;
    NewImageControls c(open(&result));
    QVERIFY(QTest::qWaitForWindowExposed(c.dialog));
    // Index 0, transparent, is what the dialog starts with and needs no click.
    if (color) {
        QSignalSpy chosen(c.dialog->findChild<ColorSelector *>(), &ColorSelector::selected);
        WidgetTest::click(c.palette.value(color));
        QTRY_COMPARE(chosen.size(), 1);
    }
    // A background turns the lock on, and the two sizes set below would then pull at each other:
    // with the 61 x 47 picture, a height of 900 would change the width from 1500 to 1168.
    if (c.lock->isChecked())
        c.toggleLock(false);
    c.width->setValue(size.width());
    c.height->setValue(size.height());
    QCOMPARE(c.size(), size);

    const QList<QColor> palette{Qt::transparent, Qt::black, Qt::white};
    const QImage expected = composedAsBefore(size, palette.value(color), picture);
    // Compares sizes only: the preview has to be as large as the whole picture fitted into the
    // widget with its proportions kept.
    QCOMPARE(c.preview->pixmap(Qt::ReturnByValue).size(), expected.scaled(c.preview->size(), Qt::KeepAspectRatio).size());
    WidgetTest::click(c.create);
    QTRY_VERIFY(!m_dialog);
    // Format and size come first, so that a failure says more than the bare comparison of pixels
    // at the end.
    QCOMPARE(result.format(), expected.format());
    QCOMPARE(result.size(), expected.size());
    QVERIFY(result == expected);
}

// Typing 10000 x 10000 into the fields makes no picture of that size: the
// preview is drawn at its own size, the picture only at "Создать".
void TestNewImageDialog::changeMakesNoFullPicture()
{
    QImage result;
    NewImageControls c(open(&result));
    QVERIFY(QTest::qWaitForWindowExposed(c.dialog));
    QVERIFY(!c.lock->isChecked());

    // Without the reset, a higher peak from an earlier test would hide any growth here. Afterwards
    // the peak equals the memory held now, which serves as the starting point.
    QVERIFY(resetPeakResident());
    const qint64 before = peakResident();
    NewImageControls::type(c.width, 10000);
    NewImageControls::type(c.height, 10000);
    QCOMPARE(c.size(), QSize(10000, 10000));
    QVERIFY(c.create->isEnabled());
    QCOMPARE(c.preview->pixmap(Qt::ReturnByValue).size(), QSize(160, 160));
    // The picture would be 400 MB.
    const qint64 grown = peakResident() - before;
    // 10000 x 10000 pixels of 4 bytes are 400,000,000 bytes. The limit of 104,857,600 leaves room
    // for the preview and the fields, but even one full picture made on the way and freed again
    // would exceed it, since the peak is measured.
    QVERIFY2(grown < 100 * 1024 * 1024, QByteArray::number(grown));
}

void TestNewImageDialog::noMemoryAtCreate_data()
{
    QTest::addColumn<bool>("background");
    QTest::addColumn<qint64>("headroom"); // the picture takes 400 MB, its stretched background as much
    QTest::newRow("no room for the picture") << false << qint64(200) * 1024 * 1024;
    // 600 MiB are about 629 MB: enough for the picture of 400 MB, but not for the stretched
    // background beside it, 800 MB together. The 200 MiB of the row above do not even hold the
    // first.
    QTest::newRow("no room for the background") << true << qint64(600) * 1024 * 1024;
}

// "Создать" without the memory for the picture says so and stays open: it
// never hands over a null picture or one without its background.
void TestNewImageDialog::noMemoryAtCreate()
{
    // The parent only starts this same function in a child process, shows its output on failure
    // and returns. The limit on address space applies to a whole process, so this keeps it away
    // from the other tests.
    if (!ChildRun::inChild()) {
        QByteArray output;
        QProcessEnvironment environment = ChildRun::environment();
        // Address sanitizer ends the program at a failed allocation unless told to return null,
        // and the null is the case wanted here. The option is appended, so those already set stay
        // in force.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":allocator_may_return_null=1"));
        QVERIFY2(ChildRun::passes({ChildRun::currentFunction()}, environment, &output), output.constData());
        return;
    }
    QFETCH(bool, background);
    QFETCH(qint64, headroom);

    if (background) {
        auto *mime = new QMimeData;
        mime->setImageData(halves(QSize(100, 100)));
        QGuiApplication::clipboard()->setMimeData(mime);
    }
    QImage result;
    NewImageControls c(open(&result));
    QVERIFY(QTest::qWaitForWindowExposed(c.dialog));
    // The square background turns the lock on at 1:1, so a width of 10000 already brings the
    // height to 10000. Without a background the lock is off and both fields have to be set.
    QCOMPARE(c.lock->isChecked(), background);
    c.width->setValue(10000);
    c.height->setValue(10000);
    QCOMPARE(c.size(), QSize(10000, 10000));

    EditorTest::Answers boxes;
    {
        // The limit starts once the dialog is up, so it meets only the work behind "Создать". The
        // wait for the message belongs inside the block, since that work has to finish under the
        // limit; the checks after it run with the memory back.
        AddressSpaceLimit limit(headroom);
        QVERIFY(limit.isActive());
        WidgetTest::click(c.create);
        QTRY_COMPARE(boxes.texts.size(), 1);
    }
    QVERIFY(boxes.texts.first().contains("Недостаточно памяти, чтобы создать изображение такого размера:"));
    QVERIFY(boxes.texts.first().contains("10000x10000"));
    QVERIFY(m_dialog && m_dialog->isVisible());
    QVERIFY(result.isNull());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestNewImageDialog::clipboardPrefill_data()
{
    QTest::addColumn<bool>("picture"); // a 300 x 200 picture on the clipboard
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");

    // The full encoding turns the space of "a b.png" into %20. The check makes sure that the row
    // really carries an encoded name.
    const QString spaced = QUrl::fromLocalFile(m_dir.filePath("a b.png")).toString(QUrl::FullyEncoded);
    QVERIFY(spaced.contains("%20"));
    QTest::newRow("picture") << true << QString() << QSize(300, 200);
    QTest::newRow("file URL") << false << "file://" + m_dir.filePath("plain.png") << QSize(90, 60);
    QTest::newRow("percent-encoded file URL") << false << spaced + "\n" << QSize(90, 60);
    // The sizes tell which source was used: 90 x 60 comes from the file, 300 x 200 would come from
    // the picture.
    QTest::newRow("file URL wins over picture") << true << "file://" + m_dir.filePath("plain.png") << QSize(90, 60);
    QTest::newRow("missing file") << false << "file://" + m_dir.filePath("gone.png") << QSize(1920, 1080);
    QTest::newRow("a folder") << false << QUrl::fromLocalFile(m_dir.path()).toString() << QSize(1920, 1080);
    QTest::newRow("not a local file") << false << QString("http://example.org/a.png") << QSize(1920, 1080);
    // The file exists, but its path without a scheme is no URL, so the dialog keeps its starting
    // size.
    QTest::newRow("a bare path") << false << m_dir.filePath("plain.png") << QSize(1920, 1080);
}

void TestNewImageDialog::clipboardPrefill()
{
    QFETCH(bool, picture);
    QFETCH(QString, text);
    QFETCH(QSize, size);

    auto *mime = new QMimeData;
    if (picture)
        mime->setImageData(halves(QSize(300, 200)));
    if (!text.isEmpty())
        mime->setText(text);
    // The clipboard takes ownership of mime, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);

    NewImageControls c(open());
    QVERIFY(QTest::qWaitForWindowExposed(c.dialog));
    QCOMPARE(c.size(), size);
    // 1920 x 1080 is the dialog's own start, so a row that expects it means that nothing was taken
    // from the clipboard. No sample picture may therefore have that size.
    const bool taken = size != QSize(1920, 1080);
    QCOMPARE(c.custom(), taken);
    QCOMPARE(c.lock->isChecked(), taken);
    QCOMPARE(c.remove->isVisible(), taken);
    QCOMPARE(c.dialog->image().size(), size);
    if (!taken)
        return;
    QCOMPARE(c.dialog->image().pixelColor(2, 2), QColor(Qt::red));

    // Without its picture the size stays.
    WidgetTest::click(c.remove);
    QTRY_VERIFY(!c.remove->isVisible());
    QCOMPARE(c.size(), size);
    QCOMPARE(c.dialog->image().pixelColor(2, 2).alpha(), 0);
}

void TestNewImageDialog::backgroundIsStretched()
{
    auto *mime = new QMimeData;
    mime->setImageData(halves(QSize(100, 50)));
    QGuiApplication::clipboard()->setMimeData(mime);
    NewImageControls c(open());
    QVERIFY(QTest::qWaitForWindowExposed(c.dialog));
    // Unlocked first, because the 100 x 50 picture has set a proportion of 2:1, which would not
    // allow a square.
    c.toggleLock(false);
    c.height->setValue(400);
    c.width->setValue(400);
    const QImage image = c.dialog->image();
    QCOMPARE(image.size(), QSize(400, 400));
    // Stretched to 400 x 400, the colours meet at x = 200. The point at y = 390 tells stretching
    // from fitting: with its proportions kept the picture would be 400 x 200 and could not cover
    // both this point and the one at y = 10.
    QCOMPARE(image.pixelColor(100, 390), QColor(Qt::red));
    QCOMPARE(image.pixelColor(300, 10), QColor(Qt::blue));
}

void TestNewImageDialog::backgroundFromAFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("taken");
    QTest::newRow("picture") << "plain.png" << true;
    QTest::newRow("not a picture") << "notes.png" << false;
}

void TestNewImageDialog::backgroundFromAFile()
{
    QFETCH(QString, file);
    QFETCH(bool, taken);

    // The suffix promises a picture and the contents are text, so only reading the file can turn
    // it down.
    QFile notes(m_dir.filePath("notes.png"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("no picture here");
    notes.close();

    QStringList boxes;
    // Answers the message box with 1 in place of a user, so that it does not hold up the test, and
    // keeps its text for the checks.
    CDialog::setExecAnswer([&boxes](CDialog *dialog) {
        if (auto *box = qobject_cast<CDialogMessage *>(dialog))
            boxes << box->messageLabel()->text();
        return 1;
    });
    NewImageControls c(open());
    QVERIFY(QTest::qWaitForWindowExposed(c.dialog));
    // The file dialog, once shown, picks the file.
    const QString path = m_dir.filePath(file);
    // Set up before the click, because the file has to be picked while the file dialog is open.
    WidgetTest::WhenFileDialogShown answer([path](QFileDialog *dialog) { WidgetTest::pickOrCancel(dialog, path); });
    CButton *choose = nullptr;
    for (CButton *button : c.dialog->findChildren<CButton *>()) {
        if (button->text() == QStringLiteral("Выберите нужный файл"))
            choose = button;
    }
    QVERIFY(choose);
    WidgetTest::click(choose);
    if (taken) {
        QTRY_COMPARE(c.size(), QSize(90, 60));
        QVERIFY(c.lock->isChecked());
        QVERIFY(c.remove->isVisible());
        QVERIFY(boxes.isEmpty());
    } else {
        // A file that cannot be read costs one message and changes nothing else: size and
        // background stay as they were.
        QTRY_COMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().contains("Не удалось открыть указанный файл"));
        QCOMPARE(c.size(), QSize(1920, 1080));
        QVERIFY(!c.remove->isVisible());
    }
}

void TestNewImageDialog::createHandsOverThePicture()
{
    QStringList shown;
    CDialog::setExecAnswer([&](CDialog *dialog) {
        shown << QString::fromLatin1(dialog->metaObject()->className());
        auto *newImage = qobject_cast<NewImageDialog *>(dialog);
        if (!newImage)
            return 0;
        // Queued for the event loop of the dialog, which really runs: the -1 returned below is not
        // taken as its answer, since the call ends with the 2 of "Создать". Any other dialog is
        // answered with 0.
        QTimer::singleShot(0, newImage, [newImage] {
            NewImageControls c(newImage);
            c.choosePreset("1280x800 px");
            QTRY_COMPARE(c.size(), QSize(1280, 800));
            WidgetTest::click(c.create);
        });
        return -1;
    });
    QImage image;
    QCOMPARE(Ui::instance()->showNewImageDialog(&image), 2);
    // Exactly one dialog was run, so no message box came up on the way.
    QCOMPARE(shown, QStringList{"NewImageDialog"});
    QCOMPARE(image.size(), QSize(1280, 800));
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
}

EDITOR_APPLICATION_TEST_MAIN_WHEN(TestNewImageDialog, true)

#include "tst_newimagedialog.moc"

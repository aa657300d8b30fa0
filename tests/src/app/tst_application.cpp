/*
 * Drives one application object through opening, creating, pasting, saving, closing and tool
 * switching, and checks files on disk, document state and the dialogs shown. Library dialogs are
 * answered from a scripted list whose seen and texts members are compared afterwards, while Qt's
 * own message and file dialogs are caught by polling for their window. The slots share a temporary
 * folder, a canvas view and the application's single document, so most tests begin with openClean
 * to get an unmodified picture. Order matters at the start: the engine is built first, then saving
 * without a picture is tested, before any open has succeeded.
 */
#include "../busycursorseen.h"
#include "../childrun.h"
#include "../dialoganswers.h"
#include "../filesizelimit.h"
#include "../pages/gallery/formatpictures.h"
#include "../pages/gallery/taggedjpeg.h"
#include "app/application.h"
#include "app/recentsmodel.h"
#include "app/settingsprovider.h"
#include "app/streamoperators.h"
#include "app/ui.h"
#include "canvas/gl/openglcontext.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "dialogs/save/savedialog.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"
#include "toolpanels/collage/collagetool.h"
#include "tools/util.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialogmessage.h"
#include "uilib/windows/cwindow.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDataStream>
#include <QtEndian>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QGraphicsRectItem>
#include <QImageReader>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "../pages/gallery/testpictures.h"

#include <QImageReader>

#include <functional>

// Exiv2 0.27's headers still name std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The filter engine is built through a factory the test can replace.
class FactoryApplication : public Application
{
public:
    using Application::Application;
    // Empty means that the base class builds its normal engine. A test that sets it must clear it
    // again, since the function may capture the test's local variables by reference.
    std::function<OpenGLContext *()> factory;

protected:
    OpenGLContext *createOpenGLContext() override { return factory ? factory() : Application::createOpenGLContext(); }
};

// The cast is unchecked and holds because main constructs a FactoryApplication as the one
// application object.
FactoryApplication *app()
{
    return static_cast<FactoryApplication *>(Application::instance());
}

// Null until the first call of openFile has made a document, so code that can run that early has
// to test the result.
Document *document()
{
    return app()->document();
}

using EditorTest::Answer;
using EditorTest::Answers;
using EditorTest::press;

// Runs the dialog and has it finish with index, as a click on that button does.
Answer runAndFinish(int index, std::function<void(CDialog *)> before = {})
{
    return [index, before](CDialog *dialog) {
        if (before)
            before(dialog);
        // The timer is queued before the dialog's event loop starts and fires inside it. With the
        // dialog as context, the call is dropped if the dialog is destroyed first. Returning -1
        // leaves the result to the real dialog instead of replacing it.
        QTimer::singleShot(0, dialog, [dialog, index] { dialog->done(index); });
        return -1;
    };
}

// The save dialog confirmed with the given file, in the format the dialog
// offers. A write that fails keeps the dialog open; the user then gives up.
Answer saveInto(const QString &path)
{
    return [path](CDialog *dialog) {
        auto *save = qobject_cast<SaveDialog *>(dialog);
        const QFileInfo target(path);
        save->setFolder(target.absolutePath());
        // The name goes in without its suffix, so "saved.png" is typed as "saved". The path a test
        // passes therefore has to end in the suffix of the format the dialog offers, or the later
        // check looks for another file.
        save->nameEdit()->setText(target.completeBaseName());
        QTimer::singleShot(0, dialog, [dialog] {
            // The save runs inside done(2), so whether the dialog is still visible right
            // afterwards tells if it worked. Without the second done the dialog would stay open
            // and its event loop would not return.
            dialog->done(2);
            if (dialog->isVisible())
                dialog->done(1);
        });
        return -1;
    };
}

// Hands the first shown top-level window of that class to act, once; for the
// windows that do not go through the library's dialog seam.
template<typename Window>
class WhenShown
{
public:
    // Construct it before the call that opens the window and keep it alive across that call: the
    // timer keeps firing in the window's nested event loop, which is what gives act its chance
    // while the caller is blocked.
    explicit WhenShown(std::function<void(Window *)> act)
    {
        m_poll.setInterval(20);
        // The timer is a member, so the connection ends together with this object and the captured
        // pointer cannot outlive it.
        QObject::connect(&m_poll, &QTimer::timeout, [this, act] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *window = qobject_cast<Window *>(widget);
                if (window && window->isVisible()) {
                    // Stopped before act runs, so that an event loop started inside act cannot
                    // bring the same window here a second time.
                    m_poll.stop();
                    act(window);
                    return;
                }
            }
        });
        m_poll.start();
    }

private:
    QTimer m_poll;
};

// The fixed seed gives the same pixels on every run. Random pixels hardly compress, so the size of
// the encoded file follows the pixel count, which the failed write test depends on.
QImage noise(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        // The random value fills all 32 bits; the mask forces the top byte to 0xff, as
        // Format_RGB32 expects of its unused alpha byte.
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000);
    }
    return image;
}

QImage filled(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A file that cannot be opened reads as an empty array, so comparing the result with bytes known
// not to be empty also proves that the file is still there.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A PNG chunk with its length and checksum.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    // The checksum covers the type and the data while the length field counts the data alone, so
    // the two are joined only for the checksum and the output. An IHDR chunk of 13 data bytes thus
    // takes 25 bytes in the file.
    QByteArray body = QByteArray(type) + data;
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, which is the byte order PNG uses for
    // both the length and the checksum.
    stream << quint32(data.size());
    stream.writeRawData(body.constData(), body.size());
    // CRC-32 of type and data, as PNG has it.
    quint32 crc = 0xffffffffu;
    for (char c : body) {
        crc ^= quint8(c);
        // One step per bit: the subtraction gives all ones when the lowest bit is set and zero
        // when it is not, so the polynomial is applied exactly when a one is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    stream << (crc ^ 0xffffffffu);
    return out;
}

// A camera's picture: stored on its side (orientation 6) with its pixel
// sizes and a thumbnail in the EXIF, as a JPEG or, the same tags carried
// over, a PNG.
bool writeCameraPicture(const QString &path, const QImage &stored)
{
    TaggedJpeg::Metadata tags = TaggedJpeg::cameraTags();
    tags.orientation = 6;
    const bool png = path.endsWith(QLatin1String(".png"));
    // For "camera.png" the tagged picture is first written as "camera.png.jpg". Its tags and
    // profile are then copied to the PNG and the JPEG is removed.
    const QString jpeg = png ? path + QStringLiteral(".jpg") : path;
    if (!TaggedJpeg::write(jpeg, stored, tags))
        return false;
    try {
        Exiv2::ExifData exif;
        QByteArray profile;
        {
            // The profile buffer belongs to the opened image, so its bytes are copied into the
            // array before this block ends and releases the image. The JPEG is also no longer in
            // use when it is removed below.
            auto source = Exiv2::ImageFactory::open(jpeg.toStdString());
            source->readMetadata();
            exif = source->exifData();
            const Exiv2::DataBuf *icc = source->iccProfile();
            profile = QByteArray(reinterpret_cast<const char *>(icc->pData_), int(icc->size_));
        }
        // The sizes are those of the stored pixels, before the orientation is applied. After an
        // edit they are out of date unless the save rewrites them, which exifPixelSize is used to
        // check.
        exif["Exif.Photo.PixelXDimension"] = uint32_t(stored.width());
        exif["Exif.Photo.PixelYDimension"] = uint32_t(stored.height());
        const QByteArray thumbnail = encoded(stored.scaled(32, 24), "JPEG");
        Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte *>(thumbnail.constData()),
                                                long(thumbnail.size()));
        // The PNG has to be written before its metadata, because saving the image replaces the
        // whole file and would drop tags set earlier.
        if (png && (!stored.save(path, "PNG") || !QFile::remove(jpeg)))
            return false;
        auto target = Exiv2::ImageFactory::open(path.toStdString());
        // What the file already holds is read first, because writeMetadata writes everything the
        // object has. For a JPEG this carries over the colour profile, since only the EXIF is
        // replaced here.
        target->readMetadata();
        target->setExifData(exif);
        if (png) {
            Exiv2::DataBuf icc(reinterpret_cast<const Exiv2::byte *>(profile.constData()), long(profile.size()));
            target->setIccProfile(icc);
        }
        target->writeMetadata();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// The pixel sizes the file's EXIF gives.
QSize exifPixelSize(const QString &path)
{
    // A missing tag or an Exiv2 exception gives the invalid size of -1 x -1, which cannot equal
    // the size of a real picture, so a comparison fails instead of passing by accident.
    try {
        auto file = Exiv2::ImageFactory::open(path.toStdString());
        file->readMetadata();
        const Exiv2::ExifData &exif = file->exifData();
        const auto width = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension"));
        const auto height = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelYDimension"));
        if (width != exif.end() && height != exif.end())
            return QSize(int(width->toLong()), int(height->toLong()));
    } catch (const std::exception &) {
    }
    return QSize();
}

bool similar(const QColor &a, const QColor &b)
{
    // The tolerance allows for JPEG loss and scaling. Red and blue still stay apart, as they
    // differ by 255 in two channels.
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

QImage readUpright(const QString &path)
{
    QImageReader reader(path);
    // Without this the reader returns the pixels as stored and ignores the orientation tag, so a
    // picture stored on its side would come back on its side.
    reader.setAutoTransform(true);
    return reader.read();
}

// A 32-bit BMP with an alpha mask (version 4 header), every pixel the colour.
QByteArray translucentBmp(const QSize &size, QRgb colour)
{
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Four bytes per pixel make every row a multiple of four bytes, so no row padding is needed.
    // For 16 x 8 pixels this is 512 bytes, the pixels start at offset 122 and the file is 634
    // bytes long.
    const quint32 data = quint32(size.width() * size.height() * 4);
    out.writeRawData("BM", 2);
    out << quint32(14 + 108 + data) << quint32(0) << quint32(14 + 108);
    out << quint32(108) << qint32(size.width()) << qint32(size.height()) << quint16(1) << quint16(32)
        << quint32(3) << data << quint32(2835) << quint32(2835) << quint32(0) << quint32(0);
    // The masks for red, green, blue and alpha match the layout of a QRgb, so the colour can be
    // written below as it is.
    out << quint32(0x00ff0000) << quint32(0x0000ff00) << quint32(0x000000ff) << quint32(0xff000000);
    out << quint32(0x73524742);
    for (int i = 0; i < 12; ++i)
        out << quint32(0);
    for (int i = 0; i < size.width() * size.height(); ++i)
        out << quint32(colour);
    return file;
}

// The chunks of a PNG file by type, each with its data.
QList<QPair<QByteArray, QByteArray>> pngChunks(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray png = file.readAll();
    QList<QPair<QByteArray, QByteArray>> chunks;
    // Starts behind the 8 signature bytes. Each chunk has 12 bytes around its data: 4 of length, 4
    // of type and 4 of checksum. A chunk with 13 data bytes moves the position by 25. The checksum
    // is neither checked nor returned.
    for (int at = 8; at + 12 <= png.size();) {
        const int length = int(qFromBigEndian<quint32>(png.constData() + at));
        chunks.append({png.mid(at + 4, 4), png.mid(at + 8, length)});
        at += length + 12;
    }
    return chunks;
}

// The user's modification of the open picture.
void modify()
{
    // Going through the command manager is what marks the document as modified. The name changes
    // but no pixel does, so tests can still compare the picture with the one they opened.
    document()->commandManager()->changeProperty(document()->rootObject(), QLatin1String("Name"),
                                                 QStringLiteral("renamed"));
}

// Number 0 gives the name with the plain date, and number 1 puts "_1" between the date and ".png".
QString newImageName(int number)
{
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"));
    return QStringLiteral("New_image_") + date + (number ? QStringLiteral("_%1").arg(number) : QString())
           + QStringLiteral(".png");
}

// While alive, this thread writes as an ordinary user would: without the
// power to ignore file permissions that root has.
class WithoutPermissionOverride
{
public:
    WithoutPermissionOverride()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        // A pid of 0 addresses the calling thread, so other threads keep their capabilities.
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // This header version splits the capability sets over two 32-bit halves, so two structures
        // are passed even though only a bit of the first one changes.
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // Only the effective set is reduced. The capability stays in the permitted set, which is
        // what lets the destructor switch it on again.
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        // If either call fails this stays false, and the destructor then has nothing to restore.
        m_active = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (m_active)
            syscall(SYS_capset, &m_header, m_saved);
    }

private:
    __user_cap_header_struct m_header;
    __user_cap_data_struct m_saved[2] = {};
    bool m_active = false;
};

} // namespace

// Qt Test runs the slots in the order of their declaration and calls init before each data row, so
// moving a slot can break tests that rely on what an earlier one left in the shared document or
// window.
class TestApplication : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void initBuildsTheEngine();
    void initFailsWhenTheEngineThrows();
    // Before any other test opens a picture.
    void saveWithoutAPicture_data();
    void saveWithoutAPicture();
    void sameDocumentAcrossOpens();
    void promptAnswers_data();
    void promptAnswers();
    void openWithoutPathAndCancel();
    void newImageNames();
    void failedOpenKeepsTheProgramMadePicture();
    void corruptFiles_data();
    void corruptFiles();
    void pictureOverTheLimitSaysSo();
    void saveOverwritesOnlyWhenConfirmed();
    void saveOfProgramMadePictureAsksForAFile();
    void otherFormatsSavedAsNewFiles_data();
    void otherFormatsSavedAsNewFiles();
    void failedWriteKeepsTheOriginal_data();
    void failedWriteKeepsTheOriginal();
    void saveOverTheOpenedFileKeepsItsMetadata_data();
    void saveOverTheOpenedFileKeepsItsMetadata();
    void saveOverTheOpenedBmpKeepsItsTransparency();
    void savedRecentFileStillLeavesWhenDeleted();
    void enhancementToolKeepsTheObjects();
    void copyToClipboard();
    void pendingCollage_data();
    void pendingCollage();
    void pendingToolFollowsTheSwitches();

private:
    // The name may include a subfolder, as in "target/photo.png", but the folder has to be created
    // separately.
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // A clean document with the picture of that file.
    void openClean(const QString &name);

    // Shared by all tests and removed with this object. Files of earlier tests and rows stay in
    // it, so a test that checks for a file's absence must use its own name or remove the file
    // first.
    QTemporaryDir m_dir;
    QPointer<WorkplaceView> m_view;
    // Made in the first row of pendingCollage and kept for the later rows, since the document it
    // is attached to stays the same object.
    CollageTool *m_collage = nullptr;
};

void TestApplication::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(filled(QSize(400, 300), Qt::red).save(file("red.png")));
    QVERIFY(filled(QSize(200, 100), Qt::blue).save(file("blue.png")));
    // Pictures made by the program, pasted or new, are stored in this folder, so the tests leave
    // the user's own folder alone and can predict the names.
    settingsProvider()->setHomePath(file("home"));

    // What the main window does for every opened picture: show it on the canvas.
    m_view = new WorkplaceView;
    m_view->resize(1000, 800);
    // The document survives later opens, so the scene is created once, for the first picture that
    // opens. saveWithoutAPicture relies on there being no scene after an open that failed.
    connect(app(), &Application::fileChanged, this, [this] {
        if (!document()->scene())
            document()->createScene(m_view);
    });
}

void TestApplication::init()
{
    // Drops an answer hook that an earlier test or row may have left, so that it cannot answer the
    // dialogs of the next one.
    CDialog::setExecAnswer(nullptr);
}

void TestApplication::openClean(const QString &name)
{
    // Everything that could raise a question about unsaved work is cleared before the open: the
    // program-made file, a tool other than Select, and the command history that counts as
    // modification.
    if (Document *doc = document()) {
        doc->removeNewImageFile();
        doc->setTool(Enums::Tool::Select);
        doc->commandManager()->clear();
    }
    // No answer is supplied, because opening over a clean document should not show a dialog.
    Answers none;
    app()->openFile(file(name));
    // A check that fails here marks the test as failed but returns only from this helper; the
    // calling test carries on with its next line.
    QVERIFY(document());
    QCOMPARE(document()->filePath(), file(name));
    QVERIFY(!document()->isModified());
}

void TestApplication::initBuildsTheEngine()
{
    // The pointer becomes null when the engine is deleted, which is how the second start below
    // proves that the old engine was destroyed and not just replaced.
    QPointer<OpenGLContext> first;
    app()->factory = [&first] {
        auto *engine = new OpenGLContext;
        // Started normally even when OpenGL does not work.
        engine->hasError = true;
        first = engine;
        return engine;
    };
    // The main window warns once that OpenGL does not work.
    Answers warning;
    QVERIFY(app()->init());
    QCOMPARE(warning.seen, QStringList({"CDialogMessage"}));
    QVERIFY(first);
    QCOMPARE(app()->openGLContext(), first.data());
    QVERIFY(app()->openGLContext()->hasError);

    // Another start-up replaces the engine.
    app()->factory = nullptr;
    // The factory is empty now, so this start takes the base class's engine. It also ends the use
    // of the function that captured a local variable of this test.
    QVERIFY(app()->init());
    QVERIFY(!first);
    QVERIFY(app()->openGLContext());

    // Shown as the start screen shows it: the dialogs wait for their window.
    CWindow *window = Ui::instance()->mainWindow();
    QVERIFY(window);
    window->show();
}

void TestApplication::initFailsWhenTheEngineThrows()
{
    OpenGLContext *before = app()->openGLContext();
    // The return type is written out because a lambda that only throws would be deduced as
    // returning void and would not fit the factory.
    app()->factory = []() -> OpenGLContext * { throw std::runtime_error("no OpenGL"); };

    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The start-up error is a plain QMessageBox, which the scripted answers do not reach, so it is
    // found by polling. The texts are copied while the box exists and checked after init has
    // returned.
    WhenShown<QMessageBox> answer([&](QMessageBox *box) {
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        // Queued, so that the box is closed from its own event loop after this function has
        // returned and not from within the polling timer.
        QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
    });
    QVERIFY(!app()->init());
    // Reset before the checks, because a failing check leaves the function at once and a factory
    // that throws would remain for the tests that follow.
    app()->factory = nullptr;
    QCOMPARE(text, QString("OpenGl initialization error!"));
    QCOMPARE(title, QString("Error"));
    QCOMPARE(icon, QMessageBox::Information);
    // A failed start leaves the earlier engine in place, so the application can still be used by
    // the remaining tests.
    QCOMPARE(app()->openGLContext(), before);
}

void TestApplication::saveWithoutAPicture_data()
{
    QTest::addColumn<bool>("saveAs"); // else into the opened file
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("own file") << false << QStringList({"CDialogMessage", "CDialogMessage"});
    QTest::newRow("save as") << true << QStringList({"SaveDialog", "CDialogMessage"});
}

void TestApplication::saveWithoutAPicture()
{
    QFETCH(bool, saveAs);
    QFETCH(QStringList, shown);

    // A first open that fails leaves a document with no picture to render.
    if (!document()) {
        // Only the first row gets here. The failed open still creates a document, and the second
        // row uses that same document.
        QVERIFY(writeFile(file("unreadable.png"), "no picture at all"));
        Answers error({press(0)});
        app()->openFile(file("unreadable.png"));
        QCOMPARE(error.seen, QStringList({"CDialogMessage"}));
    }
    QVERIFY(document());
    QVERIFY(!document()->scene());
    const QString path = document()->filePath();

    QSignalSpy saved(app(), &Application::projectSaved);
    // Saving as another file shows the save dialog and then the error. Saving to the own file
    // shows the overwrite question, confirmed with 2, and then the error, closed with 0. In both
    // cases the error is the second dialog.
    Answers answers(saveAs ? QList<Answer>{saveInto(file("nothing.png")), press(0)}
                           : QList<Answer>{press(2), press(0)});
    if (saveAs)
        app()->saveAs();
    else
        app()->save();
    QCOMPARE(answers.seen, shown);
    // Reading with value gives an empty string if no second dialog came, so the check below fails
    // with a message instead of running past the end of the list.
    const QString error = answers.texts.value(1);
    QVERIFY2(error.contains(QStringLiteral("Не удалось сохранить файл:")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("Изображение пусто")), qPrintable(error));
    QCOMPARE(saved.count(), 0);
    QCOMPARE(document()->filePath(), path);
    QVERIFY(!QFile::exists(file("nothing.png")));
}

void TestApplication::sameDocumentAcrossOpens()
{
    openClean("red.png");
    Document *first = document();
    QSignalSpy created(app(), &Application::projectCreated);
    QSignalSpy changed(app(), &Application::fileChanged);
    app()->openFile(file("blue.png"));
    // The second open reuses the document object. Other code here depends on that: the scene is
    // created once, and the collage tool keeps the document pointer it was given.
    QCOMPARE(document(), first);
    QCOMPARE(document()->rootObject()->valueAs<QSize>(QLatin1String("Resolution")), QSize(200, 100));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.at(0).at(0).toString(), file("blue.png"));
}

void TestApplication::promptAnswers_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("goesOn");       // the picture replaced, or the window closes
    QTest::addColumn<QStringList>("shown"); // after the question
    QTest::addColumn<bool>("written");

    const QString saved = file("saved.png");
    // No folder can be created under /proc, not even by root, so this save fails whichever user
    // runs the tests.
    const QString unwritable = QStringLiteral("/proc/no such folder/saved.png");
    const QStringList commands{"open", "new", "paste", "close"};
    // Each of the four commands gets the same five outcomes, which makes 20 rows. The expected
    // dialogs leave out the question itself, since promptAnswers checks that one separately.
    for (const QString &command : commands) {
        const QByteArray c = command.toLatin1();
        // The new picture's own dialog, confirmed, follows a question answered to go on.
        const QList<Answer> create = command == "new" ? QList<Answer>{runAndFinish(2)} : QList<Answer>{};
        const QStringList created = command == "new" ? QStringList{"NewImageDialog"} : QStringList{};
        // "Да" or "Сохранить и выйти" is the second button, "Нет" or "Закрыть без сохранения" the first.
        const int yes = 2;
        const int no = 1;

        QTest::newRow(c + ", box closed") << command << QList<Answer>{press(0)} << false << QStringList{} << false;
        QTest::newRow(c + ", no") << command << (QList<Answer>{press(no)} + create) << true << created << false;
        QTest::newRow(c + ", yes, saved") << command << (QList<Answer>{press(yes), saveInto(saved)} + create)
                                          << true << (QStringList{"SaveDialog"} + created) << true;
        // The second press(1) goes to the save dialog and cancels it. A cancelled save has to stop
        // the command, or the changes the user wanted to keep would be lost.
        QTest::newRow(c + ", yes, save cancelled") << command << QList<Answer>{press(yes), press(1)} << false
                                                   << QStringList{"SaveDialog"} << false;
        // The folder cannot be made: the error, and the command stops.
        QTest::newRow(c + ", yes, save failed") << command << QList<Answer>{press(yes), saveInto(unwritable)}
                                                << false << QStringList{"SaveDialog", "CDialogMessage"} << false;
    }
}

void TestApplication::promptAnswers()
{
    QFETCH(QString, command);
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, goesOn);
    QFETCH(QStringList, shown);
    QFETCH(bool, written);

    // The rows share this file name, so a file saved by an earlier row would otherwise look like
    // one written by this row.
    QFile::remove(file("saved.png"));
    openClean("red.png");
    modify();
    // Serves two commands: paste takes this picture, and the new image dialog takes its size. It
    // is set for each row so that nothing depends on what the clipboard held before.
    QGuiApplication::clipboard()->setImage(filled(QSize(30, 20), Qt::green));

    Answers given(answers);
    // A close event starts out accepted, so the rows that expect the window to stay open prove
    // that confirmClose refused the event.
    QCloseEvent close;
    if (command == "open")
        app()->openFile(file("blue.png"));
    else if (command == "new")
        app()->newImage();
    else if (command == "paste")
        app()->pasteFromClipboard();
    else
        app()->confirmClose(&close);

    QVERIFY(!given.seen.isEmpty());
    QCOMPARE(given.seen.first(), QString("CDialogMessage"));
    const QString question = command == "close" ? "Сохранить файл изображения перед выходом из программы?"
                                                : "Некоторые ваши изменения ещё не сохранены. Сохранить их сейчас?";
    QVERIFY2(given.texts.first().contains(question), qPrintable(given.texts.first()));
    QCOMPARE(given.seen.mid(1), shown);
    QCOMPARE(QFile::exists(file("saved.png")), written);

    if (command == "close") {
        QCOMPARE(close.isAccepted(), goesOn);
        return;
    }
    const QSize size = document()->rootObject()->valueAs<QSize>(QLatin1String("Resolution"));
    // The new picture takes the size of the picture on the clipboard, as pasting does.
    const QSize replaced = command == "open" ? QSize(200, 100) : QSize(30, 20);
    QCOMPARE(size, goesOn ? replaced : QSize(400, 300));
    // A stopped command leaves the edited picture modified. If it goes on, an opened file is
    // clean, while a new or pasted picture counts as modified at once because the user has not
    // saved it anywhere.
    QCOMPARE(document()->isModified(), !goesOn || command != "open");
    // The file must hold the old 400 x 300 red picture, which shows that the save took place
    // before the command replaced the document's picture.
    if (written)
        QCOMPARE(filled(QSize(400, 300), Qt::red), QImage(file("saved.png")).convertToFormat(QImage::Format_RGB32));
}

void TestApplication::openWithoutPathAndCancel()
{
    openClean("red.png");
    modify();
    bool asked = false;
    // An empty path makes openFile ask with Qt's file dialog, which the scripted answers do not
    // reach. The poll has to be running before the call, since openFile returns only after that
    // dialog has closed.
    WhenShown<QFileDialog> cancel([&](QFileDialog *dialog) {
        asked = true;
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    Answers answers({press(1)}); // no save
    app()->openFile(QString());
    QVERIFY(asked);
    QCOMPARE(document()->filePath(), file("red.png"));
    // Answering no to saving does not drop the changes by itself: with the file choice cancelled,
    // the picture is still open and still modified.
    QVERIFY(document()->isModified());
}

void TestApplication::newImageNames()
{
    openClean("red.png");
    QDir home(file("home"));
    QGuiApplication::clipboard()->setImage(filled(QSize(30, 20), Qt::green));
    // The document is clean at this point, so the paste shows no question and needs no scripted
    // answer.
    app()->pasteFromClipboard();
    const QString first = home.filePath(newImageName(0));
    QCOMPARE(document()->filePath(), first);
    QVERIFY(document()->isNewImageFile());
    QVERIFY(Util::isHidden(first));
    QVERIFY(document()->isModified());

    // A program-made picture always asks; "no" keeps nothing of it.
    Answers answers({press(1), runAndFinish(2)});
    app()->newImage();
    // The second picture of the day gets the number 1, although the first one's file is gone by
    // the end of the command.
    const QString second = home.filePath(newImageName(1));
    QCOMPARE(answers.seen, QStringList({"CDialogMessage", "NewImageDialog"}));
    QCOMPARE(document()->filePath(), second);
    QVERIFY(!QFile::exists(first));
    QVERIFY(Util::isHidden(second));

    // Saved elsewhere, under the busy cursor: the program-made file goes,
    // the new one is the document's.
    BusyCursorSeen busy(app(), &Application::projectSaved);
    QVERIFY(app()->saveTo(file("kept.png"), nullptr, -1));
    QVERIFY(busy.alwaysBusy());
    // The override cursor has to be removed again after the save, or the whole application would
    // go on looking busy.
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!QFile::exists(second));
    QCOMPARE(document()->filePath(), file("kept.png"));
    QVERIFY(!document()->isNewImageFile());
    QVERIFY(!Util::isHidden(file("kept.png")));
    QVERIFY(!document()->isModified());
}

void TestApplication::failedOpenKeepsTheProgramMadePicture()
{
    openClean("red.png");
    QVERIFY(writeFile(file("broken.png"), "no picture at all"));
    QGuiApplication::clipboard()->setImage(filled(QSize(30, 20), Qt::green));
    app()->pasteFromClipboard();
    const QString made = document()->filePath();
    QVERIFY(document()->isNewImageFile());

    // The first answer declines to save the pasted picture and the second closes the error box.
    Answers answers({press(1), press(0)});
    app()->openFile(file("broken.png"));
    QCOMPARE(answers.seen.size(), 2);
    QVERIFY(answers.texts.at(1).contains(QStringLiteral("Не удалось открыть указанный файл:")));
    // Declining to save must not delete the program-made file by itself. It may go only once
    // another picture has really opened, as otherwise this failed open would leave the document
    // without its file.
    QVERIFY(QFile::exists(made));
    QCOMPARE(document()->filePath(), made);
    QVERIFY(document()->isNewImageFile());
}

void TestApplication::corruptFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    const QImage picture = noise(QSize(120, 80));
    const QByteArray png = encoded(picture, "PNG");
    const QByteArray jpeg = encoded(picture, "JPEG");
    // The cuts follow the structure: 8 leaves the signature alone, 33 adds the complete IHDR chunk
    // (8 + 25), and the last one removes the 12 bytes of IEND and one byte of the checksum before
    // it.
    for (int cut : {0, 8, 20, 33, 100, png.size() / 2, png.size() - 13})
        QTest::newRow(qPrintable(QStringLiteral("png cut at %1").arg(cut))) << "cut.png" << png.left(cut);
    // Cut before the picture data; a cut inside it decodes with the rest left grey.
    const int scan = jpeg.indexOf("\xff\xda");
    for (int cut : {2, 20, scan / 2, scan})
        QTest::newRow(qPrintable(QStringLiteral("jpeg cut at %1").arg(cut))) << "cut.jpg" << jpeg.left(cut);

    QByteArray flippedPng = png;
    // Starting at 16 leaves the signature and the length and type of the first chunk intact, so
    // the file is still recognised as PNG and the damage begins in the header's data. The mask is
    // not zero, so each chosen byte really changes.
    for (int i = 16; i < flippedPng.size(); i += 61)
        flippedPng[i] = char(flippedPng.at(i) ^ 0x5a);
    QTest::newRow("png with flipped bytes") << "flipped.png" << flippedPng;
    QByteArray flippedJpeg = jpeg;
    // The changes stop before the scan, for the same reason as the cuts: damage confined to the
    // compressed picture data may still decode to a picture.
    for (int i = 30; i < scan; i += 17)
        flippedJpeg[i] = char(flippedJpeg.at(i) ^ 0xa5);
    QTest::newRow("jpeg with flipped bytes") << "flipped.jpg" << flippedJpeg;

    // Headers that claim 100000 x 100000 pixels over almost no data.
    QByteArray header;
    QDataStream stream(&header, QIODevice::WriteOnly);
    stream << quint32(100000) << quint32(100000) << quint8(8) << quint8(6) << quint8(0) << quint8(0) << quint8(0);
    // The chunks carry correct checksums, so a reader gets as far as the claimed size instead of
    // stopping at a damaged header. The signature's length is given so that exactly its 8 bytes
    // are taken.
    const QByteArray lyingPng = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
                                + pngChunk("IDAT", QByteArray(20, 'x')) + pngChunk("IEND", QByteArray());
    QTest::newRow("png claiming 100000 x 100000") << "lying.png" << lyingPng;
    QByteArray lyingJpeg = jpeg;
    const int frame = lyingJpeg.indexOf("\xff\xc0");
    QVERIFY(frame > 0);
    // Behind the two marker bytes come two bytes of length and one of precision, which puts the
    // height at offset 5 and the width at offset 7, each two bytes with the high one first.
    for (int i : {5, 7}) {
        // The shift is done before the mask: 100000 is 0x186a0, shifted it is 0x186, and the mask
        // leaves 0x86. The next line stores 0xa0.
        lyingJpeg[frame + i] = char(100000 >> 8 & 0xff); // 16 bits: 0x86a0 = 34464
        lyingJpeg[frame + i + 1] = char(100000 & 0xff);
    }
    QTest::newRow("jpeg claiming 34464 x 34464") << "lying.jpg" << lyingJpeg;
    // The content is PNG while the suffix says JPEG, so a choice by name and a choice by content
    // lead to different readers; the open has to fail either way.
    QTest::newRow("png named jpeg, cut") << "named.jpg" << png.left(60);

    // The formats of phones, cameras and the web, cut past their headers.
    for (const char *suffix : {"heic", "avif", "webp", "tiff", "jxl", "psd", "dng"}) {
        const QString whole = QDir::temp().filePath(QStringLiteral("whole.") + suffix);
        QVERIFY(FormatPictures::write(whole, picture));
        QFile source(whole);
        QVERIFY(source.open(QIODevice::ReadOnly));
        // The row stores the bytes themselves, so the complete file can be deleted at once and
        // each row writes its own cut copy.
        QTest::addRow("%s cut at 300", suffix) << QStringLiteral("cut.") + suffix << source.read(300);
        source.remove();
    }
}

void TestApplication::corruptFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);

    openClean("red.png");
    modify();
    const QImage before = document()->rootObject()->valueAs<QImage>(QLatin1String("Image"));
    QVERIFY(writeFile(file(name), bytes));

    // The first answer says no to saving the changes and the second closes the error box. The
    // changes must survive that no, because the open that would have replaced them fails.
    Answers answers({press(1), press(0)});
    app()->openFile(file(name));
    QCOMPARE(answers.seen.size(), 2);
    QVERIFY(answers.texts.at(1).contains(QStringLiteral("Не удалось открыть указанный файл:")));
    QVERIFY(answers.texts.at(1).contains(QDir::toNativeSeparators(file(name))));
    QCOMPARE(document()->filePath(), file("red.png"));
    QCOMPARE(document()->rootObject()->valueAs<QImage>(QLatin1String("Image")), before);
    QVERIFY(document()->isModified());
}

// A valid picture refused for its size is not called unreadable alone: the
// box gives its size and the limit.
void TestApplication::pictureOverTheLimitSaysSo()
{
    openClean("red.png");
    // 20000 x 20000 is 400 million pixels, well over the 16384 x 16384 = 268435456 that the
    // message rounds to 268 megapixels.
    QVERIFY(TestPictures::writeBlackPng(file("huge.png"), QSize(20000, 20000)));
    // The size can be read from the header, which shows that the file is a proper picture and that
    // the refusal below comes from its size.
    QCOMPARE(QImageReader(file("huge.png")).size(), QSize(20000, 20000));

    // One answer is enough: the open document is unmodified, so the error box is the only dialog.
    Answers answers({press(0)});
    app()->openFile(file("huge.png"));
    QCOMPARE(answers.seen.size(), 1);
    const QString box = answers.texts.at(0);
    QVERIFY2(box.contains(QStringLiteral("Не удалось открыть указанный файл:")), qPrintable(box));
    QVERIFY2(box.contains(QDir::toNativeSeparators(file("huge.png")) + QStringLiteral("<br>Изображение слишком большое: "
                                                                                      "20000 x 20000 пикселей.<br>"
                                                                                      "Открыть можно изображение не "
                                                                                      "больше 268 мегапикселей (16384 x "
                                                                                      "16384).")),
             qPrintable(box));
    QCOMPARE(document()->filePath(), file("red.png"));
}

void TestApplication::saveOverwritesOnlyWhenConfirmed()
{
    // QFile::copy refuses to overwrite an existing file, so a copy that is already there is
    // accepted as well.
    QVERIFY(QFile::copy(file("red.png"), file("own.png")) || QFile::exists(file("own.png")));
    openClean("own.png");
    const QByteArray original = readAll(file("own.png"));
    // Turning 400 x 300 pixels by 90 degrees gives 300 x 400, so the size of the file alone shows
    // whether the edited picture was written.
    document()->rotateImage(90);
    modify();
    QSignalSpy saved(app(), &Application::projectSaved);

    Answers refused({press(1)});
    app()->save();
    QCOMPARE(refused.seen, QStringList({"CDialogMessage"}));
    QVERIFY(refused.texts.first().contains(QStringLiteral("Перезаписать существующий файл?")));
    QCOMPARE(readAll(file("own.png")), original);
    QCOMPARE(saved.count(), 0);

    Answers confirmed({press(2)});
    app()->save();
    QCOMPARE(QImage(file("own.png")).size(), QSize(300, 400));
    QVERIFY(!document()->isModified());
    // The spy was set before both attempts, so a count of one also shows that the refused save did
    // not announce anything.
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toString(), file("own.png"));
}

void TestApplication::saveOfProgramMadePictureAsksForAFile()
{
    openClean("red.png");
    QGuiApplication::clipboard()->setImage(filled(QSize(30, 20), Qt::green));
    app()->pasteFromClipboard();
    const QString made = document()->filePath();
    // The only dialog is the save dialog, cancelled with 1. A program-made picture has no file the
    // user chose, so it is not asked about overwriting.
    Answers answers({press(1)});
    app()->save();
    QCOMPARE(answers.seen, QStringList({"SaveDialog"}));
    QVERIFY(QFile::exists(made));
    QVERIFY(document()->isNewImageFile());
}

void TestApplication::otherFormatsSavedAsNewFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");

    // 2 x 1 pixels, black and white: no writer.
    QTest::newRow("gif") << "animated.gif"
                         << QByteArray::fromHex("474946383961020001008000000000"
                                                "00ffffff2c000000000200010000020244"
                                                "0a003b")
                         << QSize(2, 1);
    // Writers that drop the metadata.
    for (const char *name : {"phone.heic", "web.webp", "scan.tiff"}) {
        // The picture is written to the system's temporary folder, read into the row and deleted.
        // The test itself then writes those bytes into its own folder, so it can compare the file
        // with them later.
        const QString path = QDir::temp().filePath(QString::fromLatin1(name));
        QVERIFY(FormatPictures::write(path, FormatPictures::quarters(QSize(64, 48))));
        QTest::newRow(name) << QString::fromLatin1(name) << readAll(path) << QSize(64, 48);
        QFile::remove(path);
    }
}

// A save over a file of another format than BMP, JPEG and PNG asks for a new
// file, before any question about overwriting.
void TestApplication::otherFormatsSavedAsNewFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QVERIFY(writeFile(file(name), bytes));
    openClean(name);
    QCOMPARE(document()->rootObject()->valueAs<QSize>(QLatin1String("Resolution")), size);
    modify();

    // The single expected dialog is the save dialog; cancelling it has to leave both the file's
    // bytes and the modified state as they were.
    Answers cancelled({press(1)});
    app()->save();
    QCOMPARE(cancelled.seen, QStringList({"SaveDialog"}));
    QCOMPARE(readAll(file(name)), bytes);
    QVERIFY(document()->isModified());

    // For "phone.heic" this is "phone.png". After the save the document belongs to that file,
    // while the original keeps its bytes.
    const QString png = file(QFileInfo(name).completeBaseName() + QStringLiteral(".png"));
    Answers saveAs({saveInto(png)});
    app()->save();
    QCOMPARE(saveAs.seen, QStringList({"SaveDialog"}));
    QCOMPARE(readAll(file(name)), bytes);
    QCOMPARE(QImage(png).size(), size);
    QCOMPARE(document()->filePath(), png);
    QVERIFY(!document()->isModified());
}

void TestApplication::failedWriteKeepsTheOriginal_data()
{
    QTest::addColumn<bool>("fullDisk"); // else a folder without write permission
    QTest::addColumn<bool>("ownFile");  // else saved as another file in that folder
    QTest::addColumn<QSize>("size");

    // Larger than QFileDevice's buffer of 16 KB: the encoder's own writes fail.
    const QSize large(160, 120);
    // All of it waits in that buffer: only the last flush fails.
    const QSize small(48, 40);
    QTest::newRow("full disk, own file") << true << true << large;
    QTest::newRow("full disk, another file") << true << false << large;
    QTest::newRow("full disk, own small file") << true << true << small;
    QTest::newRow("full disk, another small file") << true << false << small;
    QTest::newRow("read-only folder, own file") << false << true << large;
    QTest::newRow("read-only folder, another file") << false << false << large;
}

void TestApplication::failedWriteKeepsTheOriginal()
{
    QFETCH(bool, fullDisk);
    QFETCH(bool, ownFile);
    QFETCH(QSize, size);
    if (fullDisk && !ChildRun::inChild()) {
        // Qt's PNG writer loses its copy of the picture when the disk fills
        // up; the suppression names the writer, which only the full unwinder
        // shows. The child alone asks for it: the full unwinder deadlocks
        // against the code llvmpipe compiles, which the parent's window has
        // compiled in the background since it was shown.
        QProcessEnvironment environment = ChildRun::environment();
        if (environment.contains(QStringLiteral("ASAN_OPTIONS"))) {
            // The option is appended to the existing ones, so whatever the environment already
            // asks of the sanitizer stays in force in the child.
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                               environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":fast_unwind_on_malloc=0"));
        }
        QByteArray output;
        // The parent judges these rows by the child's result alone and uses the child's output as
        // the failure message. The checks below run in the child.
        QVERIFY2(ChildRun::passes({ChildRun::currentFunction()}, environment, &output), output.constData());
        return;
    }

    const QString folder = file(QStringLiteral("target"));
    QDir().mkpath(folder);
    // All rows use the same folder, so it is made writable again in case an earlier row ended
    // while it was read-only.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString original = folder + QStringLiteral("/photo.png");
    const QString other = folder + QStringLiteral("/other.png");
    QVERIFY(noise(size).save(original));
    QVERIFY(filled(QSize(10, 10), Qt::blue).save(other));
    const QByteArray originalBytes = readAll(original);
    const QByteArray otherBytes = readAll(other);
    const int limit = 4096;
    // Both files are written before the limit applies. The original has to be larger than the
    // limit, so that writing a picture of the same size again is sure to run into it.
    QVERIFY(originalBytes.size() > limit);
    // Confirms that the sizes fit their rows. 48 x 40 noise pixels are about 5.8 KB, over the
    // limit of 4096 but below the 16384 of the buffer, while 160 x 120 are about 57 KB and exceed
    // both.
    QCOMPARE(originalBytes.size() < 16384, size.width() < 100);

    openClean("target/photo.png");
    document()->flipImage(true, false);
    modify();

    QSignalSpy saved(app(), &Application::projectSaved);
    Answers answers({press(2), press(0)}); // overwrite confirmed, error box closed
    bool written = false;
    {
        // The block bounds the restrictions: the size limit, present only in the full disk rows,
        // and the reduced capability both end at its closing brace, before the checks read the
        // files.
        QScopedPointer<FileSizeLimit> capped(fullDisk ? new FileSizeLimit(limit) : nullptr);
        if (!fullDisk)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        // Needed when the tests run as root, who could otherwise write into the read-only folder
        // and make the expected failure disappear.
        WithoutPermissionOverride ordinaryUser;
        if (ownFile)
            app()->save();
        else
            written = app()->saveTo(other, nullptr, -1);
    }
    // Restored before the first check, since a failing check returns at once and would leave a
    // folder that neither the next row nor the clean-up could write to.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(!written);
    // Saving the own file asks about overwriting first, so the error is the second text. saveTo
    // asks nothing, so there the error is the first.
    const QString error = answers.texts.value(ownFile ? 1 : 0);
    QVERIFY2(error.contains(QStringLiteral("Не удалось сохранить файл:")), qPrintable(error));
    // The reason the system gave.
    QVERIFY2(!error.contains(QFile().errorString()), qPrintable(error));
    QCOMPARE(readAll(original), originalBytes);
    QCOMPARE(readAll(other), otherBytes);
    QVERIFY(document()->isModified());
    QCOMPARE(document()->filePath(), original);
    QCOMPARE(saved.count(), 0);
    // No half-written file is left behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"other.png", "photo.png"}));
}

void TestApplication::saveOverTheOpenedFileKeepsItsMetadata_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("jpeg") << "camera.jpg";
    QTest::newRow("png") << "camera.png";
}

void TestApplication::saveOverTheOpenedFileKeepsItsMetadata()
{
    QFETCH(QString, name);
    QImage stored(QSize(128, 96), QImage::Format_RGB32);
    stored.fill(Qt::blue);
    // The temporary painter is destroyed at the end of this statement, so the picture is finished
    // before it is written. The left half is now red and the right half blue.
    QPainter(&stored).fillRect(0, 0, 64, 96, Qt::red);
    QVERIFY(writeCameraPicture(file(name), stored));
    openClean(name);
    // With orientation 6 applied, the stored 128 x 96 pixels are shown as 96 x 128, which makes
    // half 48 x 64.
    const QSize shown = document()->rootObject()->valueAs<QSize>(QLatin1String("Resolution"));
    const QSize half = shown / 2;
    // The size changes so that pixel sizes copied unchanged from the old EXIF would be wrong and
    // would be noticed below.
    document()->resizeImage(half, QRect(QPoint(), shown), false);
    modify();
    const QImage edited = document()->rootObject()->valueAs<QImage>(QLatin1String("Image"));
    QCOMPARE(edited.size(), half);

    Answers confirmed({press(2)});
    app()->save();
    QVERIFY(!document()->isModified());

    // The picture as edited, upright without a turn of its own.
    const QImage saved = readUpright(file(name));
    QCOMPARE(saved.size(), half);
    // The two points lie in opposite quarters, one in each colour and well away from the border
    // between them. A saved picture turned the wrong way round would swap them.
    for (const QPoint &at : {QPoint(half.width() / 4, half.height() / 4),
                             QPoint(half.width() * 3 / 4, half.height() * 3 / 4)})
        QVERIFY(similar(saved.pixelColor(at), edited.pixelColor(at)));
    TaggedJpeg::Metadata expected = TaggedJpeg::cameraTags();
    // The saved pixels are already upright, so the orientation has to become 1; keeping 6 would
    // make a reader turn the picture again. All other tags must equal the camera's.
    expected.orientation = 1;
    QCOMPARE(TaggedJpeg::read(file(name)), expected);
    QCOMPARE(exifPixelSize(file(name)), half);
    if (!name.endsWith(".png"))
        return;
    // One profile chunk, named as PNG wants it (1 to 79 Latin-1 characters),
    // which readers that check the name keep.
    QList<QByteArray> names;
    // The data of an iCCP chunk begins with the profile's name and a zero byte, so the part before
    // the first zero is the name.
    for (const auto &chunk : pngChunks(file(name))) {
        if (chunk.first == "iCCP")
            names << chunk.second.left(chunk.second.indexOf('\0'));
    }
    QCOMPARE(names.size(), 1);
    QVERIFY2(!names.first().isEmpty() && names.first().size() <= 79, names.first().constData());
    QCOMPARE(QImage(file(name)).colorSpace().iccProfile(), expected.profile);
}

void TestApplication::saveOverTheOpenedBmpKeepsItsTransparency()
{
    const QRgb colour = qRgba(10, 20, 30, 128);
    QFile bmp(file("translucent.bmp"));
    QVERIFY(bmp.open(QIODevice::WriteOnly));
    QVERIFY(bmp.write(translucentBmp(QSize(16, 8), colour)) > 0);
    // Closed explicitly, so that the buffered bytes are in the file before openClean reads it.
    bmp.close();
    openClean("translucent.bmp");
    // Checks first that the open itself kept the alpha of 128; otherwise the comparison after the
    // save could not say where it was lost.
    QCOMPARE(document()->rootObject()->valueAs<QImage>(QLatin1String("Image")).pixelColor(3, 3),
             QColor::fromRgba(colour));
    modify();

    Answers confirmed({press(2)});
    app()->save();
    QVERIFY(!document()->isModified());
    const QImage saved(file("translucent.bmp"));
    QVERIFY(saved.hasAlphaChannel());
    QCOMPARE(saved.size(), QSize(16, 8));
    QCOMPARE(saved.pixelColor(3, 3), QColor::fromRgba(colour));
}

void TestApplication::savedRecentFileStillLeavesWhenDeleted()
{
    const QString listed = file("listed.png");
    QVERIFY(filled(QSize(40, 30), Qt::green).save(listed));
    openClean("listed.png");
    RecentsModel *recents = app()->recentsModel();
    QVERIFY(recents);
    // What the editor page does for every picture a document is made from.
    recents->add(listed, true);
    // Asks the model afresh on each call, so the same check can be repeated before the save, after
    // it and after the deletion.
    auto isListed = [&] { return recents->files().contains(QFileInfo(listed)); };
    QVERIFY(isListed());

    // The save writes a new file and renames it over the listed one. Another
    // watcher sees the same change at the same moment as the list's.
    QFileSystemWatcher replacement({listed});
    QSignalSpy replaced(&replacement, &QFileSystemWatcher::fileChanged);
    modify();
    Answers confirmed({press(2)});
    app()->save();
    QVERIFY(!document()->isModified());
    // Waiting runs the event loop, so the list's own watcher can handle the replacement as well
    // before the next line looks at the list.
    QVERIFY(replaced.wait(20000));
    QVERIFY(isListed());

    // Deleted afterwards, the saved file leaves the list.
    QVERIFY(QFile::remove(listed));
    // The removal arrives through the event loop some time after the file is gone, so the
    // condition is polled for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!isListed(), 10000);
}

void TestApplication::enhancementToolKeepsTheObjects()
{
    openClean("red.png");
    // Something painted on the picture, as every object is.
    QScopedPointer<QGraphicsRectItem> object(
        new QGraphicsRectItem(QRectF(175, 125, 50, 50), document()->scene()->rootItem()));
    // The scoped pointer deletes the rectangle when the test ends. The scene is shared with the
    // later tests, which would otherwise find the rectangle on their pictures.
    object->setBrush(Qt::green);
    object->setPen(Qt::NoPen);
    document()->setTool(Enums::Tool::ImageEnhancement);

    // Saving has to finish the enhancement tool first, which the next line sees as the return to
    // Select. The rectangle must come through that and appear in the file.
    QVERIFY(app()->saveTo(file("with-object.png"), nullptr, -1));
    QCOMPARE(document()->tool(), Enums::Tool::Select);
    const QImage saved(file("with-object.png"));
    QCOMPARE(saved.size(), QSize(400, 300));
    // The rectangle covers 175 to 225 across and 125 to 175 down, so (200, 150) is its centre, and
    // (2, 2) lies outside on the red picture.
    QCOMPARE(saved.pixelColor(200, 150), QColor(Qt::green));
    QCOMPARE(saved.pixelColor(2, 2), QColor(Qt::red));
}

void TestApplication::copyToClipboard()
{
    openClean("blue.png");
    // Emptied first, because a picture left by an earlier test could otherwise be mistaken for the
    // copy.
    QGuiApplication::clipboard()->clear();
    app()->copyToClipboard();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(200, 100));
    QCOMPARE(copied.pixelColor(100, 50), QColor(Qt::blue));
}

void TestApplication::pendingCollage_data()
{
    QTest::addColumn<bool>("beforeAction"); // else before a tool switch
    QTest::addColumn<bool>("collage");      // a template other than none is chosen
    QTest::addColumn<int>("answer");        // 0 closed, 1 "Нет", 2 "Да"
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("templateKept");

    // The two situations differ when the user answers no: before an action the template is
    // dropped, while before a tool switch it is kept, so the user can come back to the collage.
    // Closing the box stops both and keeps it.
    QTest::newRow("action, no collage") << true << false << 0 << false << true << false;
    QTest::newRow("action, closed") << true << true << 0 << true << false << true;
    QTest::newRow("action, no") << true << true << 1 << true << true << false;
    QTest::newRow("action, yes") << true << true << 2 << true << true << false;
    QTest::newRow("switch, no collage") << false << false << 0 << false << true << false;
    QTest::newRow("switch, closed") << false << true << 0 << true << false << true;
    QTest::newRow("switch, no") << false << true << 1 << true << true << true;
    QTest::newRow("switch, yes") << false << true << 2 << true << true << false;
}

void TestApplication::pendingCollage()
{
    QFETCH(bool, beforeAction);
    QFETCH(bool, collage);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, goesOn);
    QFETCH(bool, templateKept);

    openClean("red.png");
    // Done once for all rows: the tool and the layer stay attached to the shared document, which
    // each openClean reuses.
    if (!m_collage) {
        m_collage = new CollageTool;
        m_collage->setDocument(document());
        document()->setCollageLayer(new GraphicsCollageLayer);
    }
    // Makes the collage tool the one last switched to. Without this, resolvePendingToolChanges
    // would have no tool to ask about.
    QVERIFY(app()->canSwitchTool(nullptr, m_collage));
    const QString chosen = Application::collageSettings().at(4).preview;
    m_collage->chooseTemplate(collage ? chosen : Application::defaultCollageSetting().preview);
    if (collage)
        QVERIFY(!document()->scene()->rootItem()->isVisible());
    // Puts an entry on the collage's own stack, so that the check below can see whether that stack
    // was cleared.
    document()->commandManager()->collageStack()->push(new QUndoCommand(QStringLiteral("cell")));

    Answers answers({press(answer)});
    // The two calls report in opposite senses: resolvePendingToolChanges returns true when the
    // action has to stop, canSwitchTool returns true when the switch may go on. The negation turns
    // both into "goes on".
    const bool result = beforeAction ? !app()->resolvePendingToolChanges() : app()->canSwitchTool(m_collage, nullptr);
    QCOMPARE(result, goesOn);
    QCOMPARE(!answers.seen.isEmpty(), asked);
    if (asked)
        QVERIFY(answers.texts.first().contains(QStringLiteral("объединить слои и создать коллаж")));
    QCOMPARE(m_collage->currentSetting().preview,
             templateKept ? chosen : Application::defaultCollageSetting().preview);
    // The collage's edits go with its template.
    QCOMPARE(document()->commandManager()->collageStack()->count(), templateKept || !collage ? 1 : 0);
    if (goesOn && collage) {
        QVERIFY(document()->scene()->rootItem()->isVisible());
        // A made collage is flattened at its template's canvas size.
        QCOMPARE(document()->scene()->rootItem()->rect().size(),
                 answer == 2 ? QSizeF(Application::collageSettings().at(4).canvasSize) : QSizeF(400, 300));
    }
    // Drops the template so that the switch on the next line raises no question and the next row
    // starts without a collage and away from the collage tool.
    m_collage->resetCollage();
    app()->canSwitchTool(m_collage, nullptr);
}

void TestApplication::pendingToolFollowsTheSwitches()
{
    openClean("red.png");
    CollageTool collage;
    collage.setDocument(document());
    collage.chooseTemplate(Application::collageSettings().at(2).preview);

    // Only the collage tool asks, and only while it is the tool last switched to.
    QVERIFY(app()->canSwitchTool(nullptr, &collage));
    // A minimal panel that only carries its tool type, enough to take part in a switch without
    // building the widgets of a real tool.
    struct Panel : AbstractTool
    {
        using AbstractTool::AbstractTool;
        void retranslate() override {}
        QString title() const override { return QString(); }
    } text(Enums::Tool::Text), select(Enums::Tool::Select);
    Answers answers({press(2)});
    QVERIFY(app()->canSwitchTool(&collage, &text));
    QCOMPARE(answers.seen.size(), 1);
    // The switch to the text tool has settled the collage, so there is nothing to stop for. The
    // dialog count stays at one through this call and the next switch.
    QVERIFY(!app()->resolvePendingToolChanges());
    QVERIFY(app()->canSwitchTool(&text, &select));
    QCOMPARE(answers.seen.size(), 1);
}

int main(int argc, char **argv)
{
    FactoryApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TestApplication"));
    registerStreamOperators();
    auto *settings = new SettingsProvider(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),
                                          QSettings::IniFormat, &app);
    app.setSettings(settings);
    // Declared after the application, so it is destroyed first and its members go while the
    // application object still exists. The settings object is a child of the application and is
    // deleted with it.
    TestApplication test;
    // The application's main event loop is not started here; events are handled while dialogs run
    // or a test waits. The exit code is the one Qt Test returns, zero when no test failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"

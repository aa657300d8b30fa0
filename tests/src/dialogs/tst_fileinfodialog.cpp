/*
 * Checks what the file information dialog shows for pictures of many formats, and how it closes.
 * initTestCase() writes the sample files once into a shared temporary folder, and values()
 * compares the dialog's labels with one data row for each sample, without showing the dialog. The
 * other two tests run it modally: a zero timer queued before exec() works inside its event loop
 * and stores what it saw in locals, which are checked once exec() has returned.
 */
#include "dialogs/fileinfodialog.h"
#include "tools/util.h"
#include "uilib/services/csystemtools.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cpanel.h"
#include "uilib/widgets/cwidgettext.h"

#include "../pages/gallery/formatpictures.h"
#include "../pages/gallery/testpictures.h"
#include "../realinput.h"
#include "../widgettest.h"

#include <QDesktopServices>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

class TestFileInfoDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void values_data();
    void values();
    void pressOutsideCloses();
    void longFolderWrapsInsideTheBox();

public slots:
    // Stands in for the desktop's file manager.
    void openUrl(const QUrl &) {}

private:
    // Deleted with its contents when the test object goes, so the samples and the nested folders
    // need no cleanup of their own.
    QTemporaryDir m_dir;
};

void TestFileInfoDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QImage picture(QSize(64, 48), QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(m_dir.filePath("photo.png")));
    // A PNG under another suffix.
    QVERIFY(picture.save(m_dir.filePath("named.jpg"), "PNG"));
    QVERIFY(picture.save(m_dir.filePath("real.jpg"), "JPG"));
    // Stored lying, turned upright by its orientation.
    QVERIFY(TestPictures::writeOrientedJpeg(m_dir.filePath("sideways.jpg"), picture, 6));
    // A phone's photo held upright: turned in its container and its EXIF block.
    QVERIFY(FormatPictures::writeHeif(m_dir.filePath("phone.heic"), picture, 6, 6));
    QVERIFY(FormatPictures::writeHeif(m_dir.filePath("turned.avif"), picture, 6, 6));
    QVERIFY(FormatPictures::writeDng(m_dir.filePath("camera.dng"), picture, 6));
    for (const char *name : {"phone.avif", "web.webp", "scan.tiff", "new.jxl", "layers.psd"})
        QVERIFY(FormatPictures::write(m_dir.filePath(name), picture));
    // Plain text under a picture's suffix. The file is closed when junk goes out of scope, so the
    // bytes are on disk before a test reads them.
    QFile junk(m_dir.filePath("broken.png"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture at all");
}

// The format expected is the one of the contents, not of the suffix: named.jpg holds a PNG and
// counts as one. Nor is it the suffix in capitals, since scan.tiff gives TIF.
void TestFileInfoDialog::values_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dimensions");
    QTest::addColumn<QString>("format");
    QTest::newRow("png") << "photo.png"
                         << "64 x 48 px"
                         << "PNG";
    QTest::newRow("png named jpg") << "named.jpg"
                                   << "64 x 48 px"
                                   << "PNG";
    QTest::newRow("jpeg") << "real.jpg"
                          << "64 x 48 px"
                          << "JPG";
    // Orientation 6 is a quarter turn, so the 64 x 48 stored in the file is shown as 48 x 64.
    QTest::newRow("jpeg stored sideways") << "sideways.jpg"
                                          << "48 x 64 px"
                                          << "JPG";
    // The quarter turn is recorded twice, in the container and in the EXIF block, but has to count
    // once: 64 x 48 becomes 48 x 64. Applied twice it would come back to 64 x 48.
    QTest::newRow("heic") << "phone.heic"
                          << "48 x 64 px"
                          << "HEIC";
    QTest::newRow("avif") << "phone.avif"
                          << "64 x 48 px"
                          << "AVIF";
    QTest::newRow("avif turned in its container") << "turned.avif"
                                                  << "48 x 64 px"
                                                  << "AVIF";
    QTest::newRow("dng") << "camera.dng"
                         << "48 x 64 px"
                         << "DNG";
    QTest::newRow("webp") << "web.webp"
                          << "64 x 48 px"
                          << "WEBP";
    QTest::newRow("tiff") << "scan.tiff"
                          << "64 x 48 px"
                          << "TIF";
    QTest::newRow("jxl") << "new.jxl"
                         << "64 x 48 px"
                         << "JXL";
    QTest::newRow("psd") << "layers.psd"
                         << "64 x 48 px"
                         << "PSD";
    // With no picture to measure, the label shows the -1 x -1 of an invalid QSize, and the text
    // inside the file makes the format TXT.
    QTest::newRow("unreadable") << "broken.png"
                                << "-1 x -1 px"
                                << "TXT";
}

// setFile() alone has to fill the labels. The list is searched for whole label texts, so "JPG" is
// not satisfied by a file name that contains it. The creation date is checked by its caption only,
// the modification date by its value too.
void TestFileInfoDialog::values()
{
    QFETCH(QString, name);
    QFETCH(QString, dimensions);
    QFETCH(QString, format);

    FileInfoDialog dialog;
    const QString path = m_dir.filePath(name);
    dialog.setFile(path);
    QCOMPARE(dialog.file(), path);
    QStringList texts;
    for (CWidgetText *label : dialog.findChildren<CWidgetText *>())
        texts << label->text();
    QVERIFY(texts.contains(name));
    QVERIFY(texts.contains(QDir::toNativeSeparators(m_dir.path())));
    QVERIFY2(texts.contains(dimensions), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(format), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(Util::dateTimeText(QFileInfo(path).lastModified())));
    QVERIFY(texts.contains(Util::dataSizeText(QFileInfo(path).size(), 2)));
    for (const char *caption : {"Название файла:", "Расположение файла:", "Размер файла:", "Размеры:", "Формат:",
                                "Дата создания:", "Дата изменения:"})
        QVERIFY(texts.contains(QString::fromUtf8(caption)));
}

void TestFileInfoDialog::pressOutsideCloses()
{
    WidgetTest::ServerInput input;
    QVERIFY(input.isValid());
    QWidget main;
    // Wide enough that a dialog of about 720, centred on it, leaves some 240 on each side, so the
    // point (10, 10) pressed below lies outside the dialog.
    main.resize(1200, 800);
    main.move(50, 50);
    QVERIFY(WidgetTest::showAndActivate(&main));

    FileInfoDialog dialog(&main);
    dialog.setFile(m_dir.filePath("photo.png"));
    bool exposed = false;
    int width = 0;
    bool insideKept = false;
    bool closedInTime = false;
    // The results go into locals because a failing QVERIFY in here would only leave the lambda,
    // with exec() still running.
    QTimer::singleShot(0, &dialog, [&] {
        exposed = QTest::qWaitForWindowExposed(&dialog);
        width = dialog.contentWidget()->width();
        // Presses in the dialog and on its title bar keep it.
        input.click(dialog.mapToGlobal(QPoint(dialog.width() / 2, dialog.height() / 2)));
        input.click(dialog.mapToGlobal(QPoint(dialog.width() / 2, 8)));
        QTest::qWait(100);
        insideKept = dialog.isVisible();
        // A press on the blocked main window, beside the dialog.
        input.click(main.mapToGlobal(QPoint(10, 10)));
        closedInTime = QTest::qWaitFor([&] { return !dialog.isVisible(); }, 5000);
        // Ends the run when the press did not, so that exec() returns and closedInTime can fail
        // the test.
        if (!closedInTime)
            dialog.close();
    });
    QCOMPARE(dialog.exec(CWindow::CenteredOnParent), 0);
    QVERIFY(exposed);
    QVERIFY(width >= 720);
    QVERIFY(insideKept);
    QVERIFY(closedInTime);
}

void TestFileInfoDialog::longFolderWrapsInsideTheBox()
{
    // Folders in folders, far longer than a screen is wide.
    QString folder = m_dir.path();
    // Each name adds 35 characters, so the path grows by 280, and the names hold no space at which
    // a line could break.
    for (int depth = 0; depth < 8; ++depth)
        folder += QStringLiteral("/Photographs_from_the_summer_trip_%1").arg(depth);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/photo.png");
    QVERIFY(QFile::copy(m_dir.filePath("photo.png"), path));

    QWidget main;
    main.resize(1000, 700);
    QVERIFY(WidgetTest::showAndActivate(&main));
    FileInfoDialog dialog(&main);
    dialog.setFile(path);
    CWidgetText *folderLabel = nullptr;
    // Found by its full text, so a path shortened on its way to the label would already fail the
    // check below.
    for (CWidgetText *label : dialog.findChildren<CWidgetText *>()) {
        if (label->text() == QDir::toNativeSeparators(folder))
            folderLabel = label;
    }
    QVERIFY(folderLabel);
    QSignalSpy shown(CSystemTools::instance(), &CSystemTools::linkOpened);
    // Qt calls the handler by its name, which is why openUrl() has to be a public slot. It holds
    // for the whole process, so it is taken off as soon as exec() returns.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");

    bool exposed = false;
    QRect box;
    QRect label;
    int wanted = 0;
    QTimer::singleShot(0, &dialog, [&] {
        exposed = QTest::qWaitForWindowExposed(&dialog);
        box = dialog.contentPanel()->rect();
        // Moved into the panel's coordinates, the ones box is in; otherwise contains() would
        // compare two unrelated rectangles.
        label = QRect(folderLabel->mapTo(dialog.contentPanel(), QPoint(0, 0)), folderLabel->size());
        // The height the text needs at the width the label really got. A lower label would cut off
        // its last lines.
        wanted = folderLabel->heightForWidth(folderLabel->width());
        // The folder button shows the file itself.
        for (CButton *button : dialog.findChildren<CButton *>()) {
            if (button->styleType() == 26)
                WidgetTest::click(button);
        }
        QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000);
        dialog.close();
    });
    dialog.exec(CWindow::CenteredOnParent);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY(exposed);
    // As wide as the box asks, not as the path; the path whole, in lines.
    QVERIFY2(dialog.width() < 1000, qPrintable(QString::number(dialog.width())));
    QVERIFY2(box.contains(label), qPrintable(QString("%1 %2").arg(label.right()).arg(box.right())));
    // More than two font heights shows that the path was really wrapped, and not just given a
    // label of sufficient height for one line.
    QVERIFY2(label.height() >= wanted && label.height() > 2 * folderLabel->fontMetrics().height(),
             qPrintable(QString("%1 of %2").arg(label.height()).arg(wanted)));
    // One click, one opening, and for the picture's own path rather than its folder.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), path);
}

EDITOR_THEMED_TEST_MAIN(TestFileInfoDialog)

#include "tst_fileinfodialog.moc"

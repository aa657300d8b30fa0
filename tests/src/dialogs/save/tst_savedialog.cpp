/*
 * Tests the save dialog from preselected name, format and folder to the written file. SaveRun
 * opens the dialog through Ui, runs a given action on it and answers the dialogs it raises in
 * turn; other tests construct SaveDialog directly and read its controls. The tests share the
 * document held by OpenedPicture, one temporary folder and the global thread pool, where size
 * estimates are encoded. The "out" folder is therefore emptied before each test, and the pool is
 * drained after it.
 */
#include "../../openedpicture.h"

#include "app/recentsmodel.h"
#include "app/ui.h"
#include "dialogs/save/recommendformatdialog.h"
#include "dialogs/save/savedialog.h"
#include "toolpanels/filters/previewwidget.h"
#include "tools/util.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/services/csystemtools.h"
#include "uilib/windows/cdialogmessage.h"
#include "uilib/windows/cwindow.h"

#include <QBuffer>
#include <QClipboard>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <functional>
#include <numeric>

namespace {

// Must follow the same pattern as the dialog's own fallback name, which is compared with it as the
// placeholder and as the name of a saved file.
const QString StartName = QStringLiteral("image_") + QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"));

// The folder the dialog must offer when the open picture lies directly in the temporary directory.
QString defaultFolder()
{
    return QDir::homePath() + QStringLiteral("/Pictures/Vorlin Photo Editor");
}

QImage gradient(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, size.width(), size.height());
    fill.setColorAt(0, QColor(30, 90, 200));
    fill.setColorAt(1, QColor(240, 200, 40));
    painter.fillRect(image.rect(), fill);
    return image;
}

QImage noise(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed makes two calls with the same size return equal pixels, so a saved file can
    // be compared with a fresh noise image. Random pixels also compress badly, which keeps
    // encoders busy for longer.
    QRandomGenerator random(11);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // The top byte is forced to 0xff, as the RGB32 format expects.
        for (int x = 0; x < size.width(); ++x)
            line[x] = random.generate() | 0xff000000;
    }
    return image;
}

// Opaque on the left, transparent on the right.
QImage halfTransparent(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 40));
    QPainter painter(&image);
    // With the default mode, painting a transparent colour would leave the red pixels as they are;
    // Source replaces them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Taking the width less its half covers odd sizes too: a width of 5 gives 2 opaque columns and
    // 3 transparent ones.
    painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::transparent);
    return image;
}

// Black and white squares of the cell size, from a white one at the top left.
QImage chequers(const QSize &size, int cell)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < size.height(); y += cell) {
        // Even rows start with black one cell in and odd rows at the edge. With cells of 50 the
        // black ones begin at 50, 150 and so on in the first row, and at 0, 100 and so on in the
        // second.
        for (int x = (y / cell % 2) ? 0 : cell; x < size.width(); x += 2 * cell)
            painter.fillRect(x, y, cell, cell, Qt::black);
    }
    return image;
}

// The mean length of the whole cells along a line of a drawn chequer board:
// the runs of dark and light pixels less the two at the ends, which the
// frame and its rounded corners may cut. Of a few lines the one that crosses
// the most cells counts, since a line along a cell edge crosses none.
double cellLength(const QImage &drawn, Qt::Orientation along)
{
    const bool across = along == Qt::Horizontal;
    const int length = across ? drawn.width() : drawn.height();
    QList<int> best;
    for (double place : {0.31, 0.43, 0.57, 0.69}) {
        const int line = int((across ? drawn.height() : drawn.width()) * place);
        QList<int> runs;
        bool dark = false;
        for (int i = 0; i < length; ++i) {
            const bool isDark = qGray(across ? drawn.pixel(i, line) : drawn.pixel(line, i)) < 128;
            // The first pixel opens a run whatever its colour, and each change between dark and
            // light opens another.
            if (runs.isEmpty() || isDark != dark)
                runs << 0;
            dark = isDark;
            ++runs.last();
        }
        if (runs.size() > best.size())
            best = runs;
    }
    // Fewer than four runs leave less than two whole cells once the ends are dropped. The 0
    // returned then fails the caller's minimum size check.
    if (best.size() < 4)
        return 0;
    // Runs of 12, 50, 50, 50 and 8, for example, become three runs of 50, with a mean of 50.
    best = best.mid(1, best.size() - 2);
    return std::accumulate(best.cbegin(), best.cend(), 0.0) / best.size();
}

// What the size estimate of the document's picture must read.
QString sizeText(const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encodes the rendered document in memory at the given quality, so the expected text comes
    // from a real byte count rather than a fixed number.
    OpenedPicture::document()->renderToPixmap(QRectF()).toImage().save(&buffer, format, quality);
    return Util::dataSizeText(bytes.size(), 2);
}

// Drives the save dialog as Ui opens it: act runs on the shown dialog; the
// dialogs it opens in turn get the answers, in order, then 0.
class SaveRun
{
public:
    using Answer = std::function<int(CDialog *)>;

    // Does not return until the save dialog has closed, so result and seen are final once the
    // object exists. Anything that act or the answers capture by reference must be declared before
    // the SaveRun.
    explicit SaveRun(std::function<void(SaveDialog *)> act, QList<Answer> answers = {})
        : m_answers(std::move(answers))
    {
        CDialog::setExecAnswer([this, act](CDialog *dialog) {
            if (auto *save = qobject_cast<SaveDialog *>(dialog)) {
                // The action is posted rather than called, because the dialog is not running yet
                // at this point; its event loop picks the action up. With save as the context, the
                // call is dropped if the dialog is gone by then.
                QTimer::singleShot(0, save, [save, act] { act(save); });
                // A negative answer lets the dialog run for real, while other values stand in for
                // its result.
                return -1;
            }
            // The class name is noted before the answer runs, so seen lists the nested dialogs in
            // the order they were opened.
            seen << QString::fromLatin1(dialog->metaObject()->className());
            return m_answers.isEmpty() ? 0 : m_answers.takeFirst()(dialog);
        });
        result = Ui::instance()->showSaveDialog();
    }
    // The installed function refers to this object, so it must not outlive it.
    ~SaveRun() { CDialog::setExecAnswer(nullptr); }

    // What Ui returned: 2 after a save, 1 when the dialog closed without one.
    int result = -1;
    QStringList seen;

private:
    QList<Answer> m_answers;
};

// Answers with a button index without looking at the dialog. The index is captured by value
// because the answer runs after this call has returned.
SaveRun::Answer press(int index)
{
    return [index](CDialog *) { return index; };
}

// Saves into the folder under the name; a dialog that stays open is then cancelled.
std::function<void(SaveDialog *)> saveAs(const QString &folder, const QString &name, bool *stayedOpen = nullptr,
                                         const QByteArray &format = QByteArray())
{
    // Copies the arguments, since the action runs later inside SaveRun. The variable behind
    // stayedOpen is reached through its pointer and has to live until then.
    return [=](SaveDialog *dialog) {
        dialog->setFolder(folder);
        dialog->nameEdit()->setText(name);
        // An empty format leaves the one the dialog preselected.
        if (!format.isEmpty())
            dialog->formatCombo()->setCurrentData(format);
        // Code 2 asks to save. Questions and error boxes are handled within this call, so
        // afterwards the visibility tells whether the save went through.
        dialog->done(2);
        if (stayedOpen)
            *stayedOpen = dialog->isVisible();
        // Without this, a dialog that refused to close would keep SaveRun's constructor waiting.
        if (dialog->isVisible())
            dialog->done(1);
    };
}

} // namespace

// Qt Test runs the slots in the order they are declared. The test without a picture has to come
// first, because later ones leave a document open.
class TestSaveDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Before any picture is opened.
    void noPictureIsNeverSaved();

    void preselection_data();
    void preselection();
    void qualityOnlyForJpeg();
    void estimateShowsOnlyTheCurrentChoice();
    void previewFitsTheBox_data();
    void previewFitsTheBox();
    void previewKeepsTheProportions_data();
    void previewKeepsTheProportions();
    void nameRules();
    void emptyNameSavesTheStartName();
    void returnKeySaves();
    void recommendation_data();
    void recommendation();
    void keptFormatGetsThePictureAsShown_data();
    void keptFormatGetsThePictureAsShown();
    void overwriteRules_data();
    void overwriteRules();
    void failedWriteKeepsTheDialogOpen();
    void closingWithJobsRunning();
    void recommendationPreviews();
    void screenshots();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    void open(const QImage &picture, const QString &name = QStringLiteral("photo.png"));

    QTemporaryDir m_dir;
};

void TestSaveDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Puts the settings' home inside the temporary folder, which is removed together with m_dir.
    settingsProvider()->setHomePath(file("home"));
    // The dialog opens over the main window; under a hidden one it waits for it.
    if (CWindow *main = CSystemTools::instance()->mainWindow()) {
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }
}

void TestSaveDialog::init()
{
    // Several tests check the complete contents of this folder or expect a free file name, so
    // leftovers from an earlier test would mislead them.
    QDir(file("out")).removeRecursively();
    QVERIFY(QDir().mkpath(file("out")));
}

void TestSaveDialog::cleanup()
{
    CDialog::setExecAnswer(nullptr);
    // Encoding jobs left in the pool would otherwise run into the next test, and one test takes a
    // busy pool as proof that its own jobs are running.
    QThreadPool::globalInstance()->waitForDone();
}

void TestSaveDialog::open(const QImage &picture, const QString &name)
{
    // The document about to be replaced may own a file the program made, as after a paste, so it
    // is told to remove it first.
    if (Document *document = OpenedPicture::document())
        document->removeNewImageFile();
    // A failure here is recorded but returns from this helper alone; the calling test goes on.
    QVERIFY(OpenedPicture::open(picture, file(name)));
}

void TestSaveDialog::noPictureIsNeverSaved()
{
    QVERIFY(!OpenedPicture::document());
    QString resolution;
    // Starts as true, so the test also fails if the action never runs.
    bool stayedOpen = true;
    SaveRun run([&](SaveDialog *dialog) {
        resolution = dialog->resolutionLabel()->text();
        saveAs(file("out"), "nothing", &stayedOpen)(dialog);
    });
    QCOMPARE(resolution, QString("1920x1080 px"));
    QVERIFY(!stayedOpen);
    // Closed, but not saved: callers go on as after a cancel.
    QCOMPARE(run.result, 1);
    QVERIFY(QDir(file("out")).isEmpty());
}

void TestSaveDialog::preselection_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");

    const QString dir = file("pictures");
    QTest::newRow("photo.JPG") << dir + "/photo.JPG" << "JPEG" << "jpg" << "photo" << dir;
    QTest::newRow("picture.jpeg") << dir + "/picture.jpeg" << "JPEG" << "jpg" << "picture" << dir;
    // GIF is not among the formats to save in, so the choice falls back to PNG, as it does for a
    // path without a suffix.
    QTest::newRow("anim.gif") << dir + "/anim.gif" << "PNG" << "png" << "anim" << dir;
    // The offered name ends at the first dot, so "2024" is dropped along with the suffix.
    QTest::newRow("photo.2024.jpg") << dir + "/photo.2024.jpg" << "JPEG" << "jpg" << "photo" << dir;
    QTest::newRow("scan.Bmp") << dir + "/scan.Bmp" << "BMP" << "bmp" << "scan" << dir;
    QTest::newRow("no suffix") << dir + "/plain" << "PNG" << "png" << "plain" << dir;
    // The other rows lie deeper below the temporary directory, inside m_dir, and keep their own
    // folder. Only a picture directly in it is sent to the default one.
    QTest::newRow("in the temporary folder")
        << QDir::tempPath() + "/clip.png" << "PNG" << "png" << "clip" << defaultFolder();
}

void TestSaveDialog::preselection()
{
    QFETCH(QString, path);
    QFETCH(QString, format);
    QFETCH(QString, suffix);
    QFETCH(QString, name);
    QFETCH(QString, folder);

    open(gradient(QSize(400, 300)));
    // Just the document's path changes; no file is written there, so the preselection has to come
    // from the path alone.
    OpenedPicture::document()->setFilePath(path);
    QScopedPointer<SaveDialog> dialog(new SaveDialog);
    QCOMPARE(dialog->formatCombo()->currentData().toString(), format);
    QCOMPARE(dialog->suffix(), suffix);
    QCOMPARE(dialog->nameEdit()->text(), name);
    QCOMPARE(dialog->nameEdit()->placeholderText(), StartName);
    QCOMPARE(dialog->folder(), folder);
    QCOMPARE(dialog->resolutionLabel()->text(), QString("400x300 px"));
    QCOMPARE(dialog->qualityCombo()->currentData().toInt(), 85);
    QCOMPARE(dialog->qualityCombo()->isEnabled(), format == "JPEG");
    QCOMPARE(dialog->formatCombo()->currentText(), format);
}

void TestSaveDialog::qualityOnlyForJpeg()
{
    open(gradient(QSize(640, 480)));
    OpenedPicture::document()->setFilePath(file("photo.jpg"));
    QScopedPointer<SaveDialog> dialog(new SaveDialog);
    QVERIFY(dialog->qualityCombo()->isEnabled());
    dialog->qualityCombo()->setCurrentData(10);
    // The estimate is encoded in the background, so the label is polled until it shows the result.
    QTRY_COMPARE(dialog->sizeLabel()->text(), sizeText("jpg", 10));

    // The quality goes to the PNG writer too, where it sets the compression.
    dialog->formatCombo()->setCurrentData(QByteArray("PNG"));
    QVERIFY(!dialog->qualityCombo()->isEnabled());
    QCOMPARE(dialog->suffix(), QString("png"));
    // Makes sure the two qualities give different texts; otherwise the next check could not tell
    // the chosen 10 from the default 85.
    QVERIFY(sizeText("png", 10) != sizeText("png", 85));
    QTRY_COMPARE(dialog->sizeLabel()->text(), sizeText("png", 10));
}

void TestSaveDialog::estimateShowsOnlyTheCurrentChoice()
{
    // Big enough that the first estimate, as PNG, is still being encoded.
    open(noise(QSize(1600, 1200)));
    QScopedPointer<SaveDialog> dialog(new SaveDialog);
    QStringList shown;
    // Records each text the label takes on, so an outdated estimate is caught even if it shows
    // just briefly.
    connect(dialog->sizeLabel(), &CWidgetText::textChanged, this,
            [&] { shown << dialog->sizeLabel()->text(); });
    // No event is handled before the switch: the PNG result can only come late.
    dialog->formatCombo()->setCurrentData(QByteArray("JPEG"));
    // By now PNG at 85, JPEG at 85 and JPEG at 50 have been chosen in turn, and only the last may
    // reach the label.
    dialog->qualityCombo()->setCurrentData(50);
    const QString expected = sizeText("jpg", 50);
    QTRY_COMPARE_WITH_TIMEOUT(dialog->sizeLabel()->text(), expected, 30000);
    // The expected text may arrive before older jobs finish. Waiting for the pool and then
    // handling the queued events gives late results their chance to show up in the list.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(shown, QStringList{expected});
}

void TestSaveDialog::previewFitsTheBox_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("preview");

    // The longer side becomes 1024, also for pictures that have to grow: 400 x 300 is scaled by
    // 2.56 to 1024 x 768.
    QTest::newRow("landscape") << QSize(400, 300) << QSize(1024, 768);
    QTest::newRow("wide") << QSize(3000, 1000) << QSize(1024, 341);
    QTest::newRow("tall and narrow") << QSize(20, 5000) << QSize(4, 1024);
    // The height would be 1 * 1024 / 4000, about 0.26, but a side never drops below one pixel.
    QTest::newRow("a line") << QSize(4000, 1) << QSize(1024, 1);
}

void TestSaveDialog::previewFitsTheBox()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, preview);

    open(gradient(picture));
    QScopedPointer<SaveDialog> dialog(new SaveDialog);
    QCOMPARE(dialog->preview()->image().size(), preview);
}

void TestSaveDialog::previewKeepsTheProportions_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::newRow("portrait") << QSize(600, 900);
    // Taller than the screen leaves room for: narrowed to keep its shape.
    QTest::newRow("tall") << QSize(300, 1500);
}

void TestSaveDialog::previewKeepsTheProportions()
{
    QFETCH(QSize, picture);
    open(chequers(picture, 50), "grid.png");
    // Stays null when the dialog is never exposed, and the check after the run then fails.
    QImage shot;
    QRect preview;
    SaveRun run([&](SaveDialog *dialog) {
        if (QTest::qWaitForWindowExposed(dialog)) {
            PreviewWidget *widget = dialog->preview();
            QTRY_VERIFY(!widget->image().isNull());
            shot = dialog->grab().toImage();
            // The preview's place in dialog coordinates, used to cut it out of the grab of the
            // whole dialog.
            preview = QRect(widget->mapTo(dialog, QPoint(0, 0)), widget->size());
        }
        dialog->done(1);
    });
    QVERIFY(!shot.isNull());
    const QImage drawn = shot.copy(preview);
    const double width = cellLength(drawn, Qt::Horizontal);
    const double height = cellLength(drawn, Qt::Vertical);
    // The cells are square in the picture, so a stretched preview shows up as unequal mean
    // lengths. The lower bound of 4 rejects the 0 that stands for no measurable cells.
    QVERIFY2(width > 4 && qAbs(width - height) <= 1.5,
             qPrintable(QStringLiteral("cells of %1 x %2 in a preview of %3 x %4")
                            .arg(width).arg(height).arg(preview.width()).arg(preview.height())));
}

void TestSaveDialog::nameRules()
{
    open(gradient(QSize(40, 30)));
    QScopedPointer<SaveDialog> dialog(new SaveDialog);
    CLinEdit *name = dialog->nameEdit();
    for (const char *refused : {"/", "\\", "<", ">", ":", "|", "?", "*", "\""}) {
        name->clear();
        // The name is typed key by key, so the refused character meets the field's input rules
        // while the letters around it must still get through.
        QTest::keyClicks(name, QString("a") + refused + "b");
        QCOMPARE(name->text(), QString("ab"));
    }
    name->clear();
    QTest::keyClicks(name, QString(300, QLatin1Char('n')));
    QCOMPARE(name->text().size(), 255);
}

void TestSaveDialog::emptyNameSavesTheStartName()
{
    open(gradient(QSize(40, 30)));
    SaveRun run(saveAs(file("out"), QString()));
    QCOMPARE(run.result, 2);
    // A missing file loads as a null image of size 0 x 0, so the size check also proves that the
    // file exists.
    QCOMPARE(QImage(file("out/" + StartName + ".png")).size(), QSize(40, 30));
}

void TestSaveDialog::returnKeySaves()
{
    open(gradient(QSize(40, 30)));
    const QString target = file("out/keyed.png");
    SaveRun run([&](SaveDialog *dialog) {
        dialog->setFolder(file("out"));
        dialog->nameEdit()->setText("keyed");
        // The action does not close the dialog itself: the run ends because Return in the name
        // field saves.
        QTest::keyClick(dialog->nameEdit(), Qt::Key_Return);
    });
    QCOMPARE(run.result, 2);
    QVERIFY(QFile::exists(target));
    // The saved file is the document's, and the newest recent file.
    QCOMPARE(OpenedPicture::document()->filePath(), target);
    // On an empty list, value(0) gives a default entry, so the comparison fails instead of reading
    // out of range.
    QCOMPARE(Application::instance()->recentsModel()->files().value(0).absoluteFilePath(), target);
}

void TestSaveDialog::recommendation_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("written"); // empty: nothing, the dialog stays open

    QTest::newRow("closed") << 0 << QString();
    QTest::newRow("keep JPEG") << 1 << "clear.jpg";
    QTest::newRow("save as PNG") << 2 << "clear.png";
}

void TestSaveDialog::recommendation()
{
    QFETCH(int, answer);
    QFETCH(QString, written);

    open(halfTransparent(QSize(60, 40)));
    QString keepText;
    QString comboAfter;
    bool stayedOpen = false;
    SaveRun run(
        [&](SaveDialog *dialog) {
            saveAs(file("out"), "clear", &stayedOpen, "JPEG")(dialog);
            // The dialog has closed by now in two of the three cases, but it still exists, so its
            // combo can be read.
            comboAfter = dialog->formatCombo()->currentText();
        },
        {[&](CDialog *dialog) {
            keepText = qobject_cast<CButton *>(dialog->button(1))->text();
            return answer;
        }});
    QCOMPARE(run.seen, QStringList{"RecommendFormatDialog"});
    QCOMPARE(keepText, QString("Нет, сохранить как JPEG"));
    // Closing the question cancels that save attempt alone: the dialog stays open until saveAs
    // closes it with 1.
    QCOMPARE(stayedOpen, written.isEmpty());
    QCOMPARE(run.result, written.isEmpty() ? 1 : 2);
    QCOMPARE(QDir(file("out")).entryList(QDir::Files), written.isEmpty() ? QStringList() : QStringList{written});
    // The combo keeps the user's choice whatever the file became.
    QCOMPARE(comboAfter, QString("JPEG"));
    // The picture is 60 wide and transparent from x = 30 on, so this point lies in the clear half.
    if (answer == 2)
        QCOMPARE(QImage(file("out/clear.png")).pixelColor(50, 20).alpha(), 0);
    if (answer == 1)
        QCOMPARE(QImageReader(file("out/clear.jpg")).format(), QByteArray("jpeg"));

    // An opaque picture saves as JPEG without asking.
    open(gradient(QSize(60, 40)));
    // The second run replaces the installed answers. The first has already finished, and no answer
    // is given here because no question may come.
    SaveRun opaque(saveAs(file("out"), "opaque", nullptr, "JPEG"));
    QCOMPARE(opaque.seen, QStringList());
    QVERIFY(QFile::exists(file("out/opaque.jpg")));
}

void TestSaveDialog::keptFormatGetsThePictureAsShown_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("written");
    QTest::newRow("JPEG") << QByteArray("JPEG") << "flat.jpg";
    QTest::newRow("BMP") << QByteArray("BMP") << "flat.bmp";
}

// "Нет, сохранить как ..." writes the picture without its transparency as
// the question showed it: the colours kept, not darkened by their alpha.
void TestSaveDialog::keptFormatGetsThePictureAsShown()
{
    QFETCH(QByteArray, format);
    QFETCH(QString, written);
    QImage translucent(QSize(40, 30), QImage::Format_ARGB32);
    // ARGB32 keeps colours unmultiplied, so the red of 243 is still there in full behind the alpha
    // of 128.
    translucent.fill(QColor(243, 0, 12, 128));
    open(translucent);
    SaveRun run(saveAs(file("out"), "flat", nullptr, format), {press(1)});
    QCOMPARE(run.seen, QStringList{"RecommendFormatDialog"});
    const QColor saved = QImage(file("out/" + written)).pixelColor(20, 15);
    // Red multiplied by its alpha would come out near 243 * 128 / 255 = 122, far outside the
    // tolerance of 4, which leaves room for JPEG losses.
    QVERIFY2(qAbs(saved.red() - 243) <= 4 && saved.green() <= 4 && qAbs(saved.blue() - 12) <= 4 && saved.alpha() == 255,
             qPrintable(saved.name(QColor::HexArgb)));
}

void TestSaveDialog::overwriteRules_data()
{
    QTest::addColumn<bool>("programMade"); // else a file of the user's
    QTest::addColumn<int>("answer");       // to the question, 1 no, 2 yes
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("overwritten");

    QTest::newRow("another file, declined") << false << 1 << true << false;
    QTest::newRow("another file, confirmed") << false << 2 << true << true;
    // The answer "no" is a trap: if the question came up after all, the file would stay unchanged
    // and the test would fail.
    QTest::newRow("the open program-made picture") << true << 1 << false << true;
}

void TestSaveDialog::overwriteRules()
{
    QFETCH(bool, programMade);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, overwritten);

    QString target;
    if (programMade) {
        open(gradient(QSize(10, 10)));
        QGuiApplication::clipboard()->setImage(gradient(QSize(30, 20)));
        // Pasting opens a document backed by a file the program itself creates, and saving over
        // that file needs no question.
        Application::instance()->pasteFromClipboard();
        QVERIFY(OpenedPicture::document()->isNewImageFile());
        target = OpenedPicture::document()->filePath();
        // What is on the canvas differs from what the file holds.
        OpenedPicture::document()->rootObject()->setValue(QLatin1String("Image"), noise(QSize(30, 20)));
    } else {
        // The picture on the canvas is noise while the file in the way holds a gradient, so an
        // overwrite is bound to change the bytes.
        open(noise(QSize(30, 20)));
        target = file("out/taken.png");
        QVERIFY(gradient(QSize(30, 20)).save(target));
    }
    const QByteArray before = [&] {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    bool stayedOpen = false;
    const QFileInfo info(target);
    // Folder and base name of the target are handed back to the dialog, and the preselected PNG
    // format completes the same path.
    SaveRun run(saveAs(info.absolutePath(), info.completeBaseName(), &stayedOpen), {press(answer)});
    QCOMPARE(run.seen, asked ? QStringList{"CDialogMessage"} : QStringList());
    QCOMPARE(stayedOpen, !overwritten);
    QCOMPARE(run.result, overwritten ? 2 : 1);
    QFile after(target);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll() != before, overwritten);
    // Image equality includes the pixel format, hence the conversion. PNG loses nothing, so the
    // pixels must match the noise exactly.
    if (overwritten)
        QCOMPARE(QImage(target).convertToFormat(QImage::Format_RGB32), noise(QSize(30, 20)));
    // Once saved over, the file belongs to the user and must lose its program-made mark; otherwise
    // the next open() would ask the document to remove it.
    QVERIFY(!OpenedPicture::document()->isNewImageFile() || !overwritten);
}

void TestSaveDialog::failedWriteKeepsTheDialogOpen()
{
    open(gradient(QSize(40, 30)));
    const QString own = OpenedPicture::document()->filePath();
    QStringList errors;
    bool firstStayedOpen = false;
    SaveRun run(
        [&](SaveDialog *dialog) {
            // No one may write into /proc, root neither.
            dialog->setFolder(QStringLiteral("/proc"));
            dialog->nameEdit()->setText("denied");
            dialog->done(2);
            // Read before the second attempt, which succeeds and closes the dialog.
            firstStayedOpen = dialog->isVisible();
            // The user picks another folder and saves again.
            saveAs(file("out"), "allowed")(dialog);
        },
        {[&](CDialog *box) {
            // The message text is copied while the box still exists, and answer 1 then dismisses
            // it.
            errors << qobject_cast<CDialogMessage *>(box)->messageLabel()->text();
            return 1;
        }});
    QVERIFY(firstStayedOpen);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("Не удалось сохранить файл")), qPrintable(errors.first()));
    QCOMPARE(run.result, 2);
    QVERIFY(QFile::exists(file("out/allowed.png")));
    // The document moves on to the path of the successful save.
    QVERIFY(OpenedPicture::document()->filePath() != own);
}

void TestSaveDialog::closingWithJobsRunning()
{
    open(noise(QSize(3000, 2000)));
    QPointer<SaveDialog> dialog = new SaveDialog;
    dialog->formatCombo()->setCurrentData(QByteArray("BMP"));
    // Each change of format starts another estimate, so several large encodings can be under way
    // when the dialog goes.
    dialog->formatCombo()->setCurrentData(QByteArray("JPEG"));
    // Shows that a job really is running at the moment of deletion; without one the test would
    // prove nothing.
    QVERIFY(QThreadPool::globalInstance()->activeThreadCount() > 0);
    delete dialog;
    // A job that outlived the dialog would report into a freed worker here.
    QThreadPool::globalInstance()->waitForDone();
    // Delivers whatever the finished jobs have queued. Nothing is compared afterwards: the test
    // passes by getting through without a crash.
    QCoreApplication::processEvents();
}

void TestSaveDialog::recommendationPreviews()
{
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(QColor(255, 0, 0, 128));
    RecommendFormatDialog dialog(nullptr, QPixmap::fromImage(picture));
    // The first button has no text until the format is named.
    QCOMPARE(qobject_cast<CButton *>(dialog.button(1))->text(), QString());
    QCOMPARE(qobject_cast<CButton *>(dialog.button(2))->text(), QString("Да, сохранить как PNG"));
    dialog.setFormatName("BMP");
    QCOMPARE(qobject_cast<CButton *>(dialog.button(1))->text(), QString("Нет, сохранить как BMP"));

    const QList<PreviewWidget *> previews = dialog.findChildren<PreviewWidget *>();
    QCOMPARE(previews.size(), 2);
    // Without alpha the pixels keep their colour; the other keeps its transparency.
    const QImage opaque = previews.at(0)->image();
    QCOMPARE(opaque.format(), QImage::Format_RGB32);
    // The red stays at full strength: it is blended with neither black nor white when the alpha is
    // dropped.
    QCOMPARE(opaque.pixelColor(5, 5), QColor(255, 0, 0));
    QCOMPARE(previews.at(1)->image().pixelColor(5, 5).alpha(), 128);
}

void TestSaveDialog::screenshots()
{
    open(halfTransparent(QSize(800, 500)), "sunset.png");
    const QString folder = QStringLiteral(QT_TESTCASE_BUILDDIR);
    // Where in its window's grab a point of a widget is.
    const auto inWindow = [](QWidget *widget, const QPoint &at) {
        // A grab is measured in device pixels while widget positions are logical, so the mapped
        // point is scaled by the pixel ratio.
        return widget->mapTo(widget->window(), at) * widget->devicePixelRatioF();
    };
    QImage dialogShot;
    QPoint opaque, transparent, saveButton;
    QImage recommendShot;
    QList<QPoint> opaques, transparents;
    SaveRun run(
        [&](SaveDialog *dialog) {
            dialog->formatCombo()->setCurrentData(QByteArray("JPEG"));
            // Waits for the estimate, so that the saved screenshot shows a filled size label.
            QTRY_VERIFY(!dialog->sizeLabel()->text().isEmpty());
            dialogShot = dialog->grab().toImage();
            const QPoint middle = dialog->preview()->rect().center();
            // The transparent half begins at the middle of the picture, so 40 pixels to the left
            // and right of the centre fall in different halves.
            opaque = inWindow(dialog->preview(), middle - QPoint(40, 0));
            transparent = inWindow(dialog->preview(), middle + QPoint(40, 0));
            // A point close to the button's left edge, at half its height, to read the fill
            // colour.
            if (QWidget *save = dialog->button(2))
                saveButton = inWindow(save, QPoint(6, save->height() / 2));
            dialog->done(2);
            if (dialog->isVisible())
                dialog->done(1);
        },
        {[&](CDialog *recommend) {
            // The answer replaces the dialog's own run, so it has to be shown here before it can
            // be grabbed.
            recommend->showDialog(CWindow::CenteredOnParent);
            // Leaves the screenshot null on failure, and saving a null image then fails the test.
            if (!QTest::qWaitForWindowExposed(recommend))
                return 0;
            recommendShot = recommend->grab().toImage();
            for (PreviewWidget *preview : recommend->findChildren<PreviewWidget *>()) {
                opaques << inWindow(preview, preview->rect().center() - QPoint(40, 0));
                transparents << inWindow(preview, preview->rect().center() + QPoint(40, 0));
            }
            recommend->hide();
            return 0;
        }});
    QVERIFY(dialogShot.save(folder + "/savedialog.png"));
    QVERIFY(recommendShot.save(folder + "/recommendformatdialog.png"));

    const auto isRed = [](const QColor &c) {
        // The colour halfTransparent fills with, 200, 40, 40, give or take what scaling may
        // change.
        return qAbs(c.red() - 200) < 12 && qAbs(c.green() - 40) < 12 && qAbs(c.blue() - 40) < 12;
    };
    // The preview shows the picture as JPEG keeps it: the transparent half
    // goes black. Saving is the accent button.
    QVERIFY(isRed(dialogShot.pixelColor(opaque)));
    QCOMPARE(dialogShot.pixelColor(transparent), QColor(Qt::black));
    const QColor accent = dialogShot.pixelColor(saveButton);
    // The accent colour is a blue, so its blue has to exceed its red clearly; the exact shade is
    // left to the theme.
    QVERIFY2(accent.blue() > accent.red() + 100, qPrintable(accent.name()));

    // The picture as the chosen format keeps it, then as PNG keeps it: the
    // transparent half on a light checkerboard.
    QCOMPARE(opaques.size(), 2);
    for (const QPoint &at : opaques)
        QVERIFY(isRed(recommendShot.pixelColor(at)));
    // The first point belongs to the preview in the chosen format and the second to the one as
    // PNG.
    QCOMPARE(recommendShot.pixelColor(transparents.at(0)), QColor(Qt::black));
    QSet<QRgb> checkers;
    for (int dx = 0; dx < 6; ++dx) {
        const QColor colour = recommendShot.pixelColor(transparents.at(1) + QPoint(dx, 0));
        QVERIFY2(colour.lightness() > 150, qPrintable(colour.name()));
        checkers << colour.rgb();
    }
    // Six neighbouring pixels have to cross an edge between squares, so one colour alone would
    // mean a plain light background.
    QVERIFY(checkers.size() > 1);
}

EDITOR_PICTURE_TEST_MAIN(TestSaveDialog)
#include "tst_savedialog.moc"

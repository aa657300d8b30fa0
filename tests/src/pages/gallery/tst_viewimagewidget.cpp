/*
 * Drives the picture viewer with hand-made wheel, mouse and key events and checks what it shows,
 * announces and ignores. The sample files are written once for the whole run, while the window,
 * image manager and viewer are rebuilt for each case. Most cases hand a file to the viewer, wait
 * for the manager's signal that loading has ended, then look at the view, the error label or the
 * current image. Loading is asynchronous, so what is checked before that wait is the state while
 * loading, and what is checked after it is the result.
 */
#include "pages/gallery/libraryzoombox.h"
#include "pages/gallery/loader/imagemanager.h"
#include "pages/gallery/viewer/previewwidget.h"
#include "pages/gallery/viewer/viewimagebar.h"
#include "pages/gallery/viewer/viewimagewidget.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/cwidgettext.h"

#include "applicationtestmain.h"
#include "formatpictures.h"
#include "testpictures.h"

#include <QImageReader>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

namespace {

// The default point (-1, -1) stands for the centre of the target. The event carries an angle delta
// and no pixel delta, as from a notched mouse wheel, where 120 is one notch. sendEvent delivers it
// directly, so callers can check the effect on the next line.
void wheel(QWidget *target, int delta, Qt::KeyboardModifiers modifiers, QPoint at = QPoint(-1, -1))
{
    if (at == QPoint(-1, -1))
        at = target->rect().center();
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

// button is the one that changed and held is the state after the change, as Qt reports it: a press
// includes its own button in held, a release does not.
void mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// A null image has no pixels to read, so it gives an invalid colour, which equals none of the
// expected ones.
QColor centreColour(const QImage &image)
{
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class TestViewImageWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wheelZoom_data();
    void wheelZoom();
    void barFollowsTheZoomSilently();
    void wheelGuard();
    void closeOnRelease_data();
    void closeOnRelease();
    void thumbnailFirstThenPicture();
    void undecodableFileShowsTheError();
    void loadingIsNoFailure_data();
    void loadingIsNoFailure();
    void phonePhotoShownUpright_data();
    void phonePhotoShownUpright();
    void noFileAsksNothing();
    void arrowKeysPassWhenNothingScrolls();
    void animationPlaysWithItsOwnDelays();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Shows the file and waits until the full picture is on screen.
    void show(const QString &name);

    // Lives as long as the test object, so the files written in initTestCase serve all the cases.
    QTemporaryDir m_dir{QDir::homePath() + QStringLiteral("/pictures-XXXXXX")};
    QScopedPointer<QWidget> m_window;
    // The manager and the viewer are children of m_window and are deleted with it in cleanup. The
    // two pointers are valid from init until then.
    ImageManager *m_manager = nullptr;
    ViewImageWidget *m_viewer = nullptr;
};

void TestViewImageWidget::initTestCase()
{
    QVERIFY(TestPictures::write(file("square.png"), QSize(200, 200)));
    QVERIFY(TestPictures::write(file("photo.jpg"), QSize(1600, 1200)));
    // GIF delays count in hundredths of a second, so 5, 20 and 3 mean 50, 200 and 30 ms for red,
    // green and blue. animationPlaysWithItsOwnDelays relies on these figures.
    QVERIFY(TestPictures::writeGif(file("moving.gif"), QSize(60, 40), {Qt::red, Qt::green, Qt::blue},
                                   {5, 20, 3}));
    QFile text(file("notes.jpg"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    // The name says JPEG but the content is plain text, so decoding has to fail.
    text.write("not a picture");
    QVERIFY(TestPictures::writeBlackPng(file("huge.png"), QSize(20000, 20000)));
    // Phones' photos held upright, and one cut past its header.
    QVERIFY(FormatPictures::writeHeif(file("phone.heic"), FormatPictures::quarters(QSize(320, 240)), 6, 6));
    QVERIFY(FormatPictures::writeHeif(file("phone.avif"), FormatPictures::quarters(QSize(320, 240)), 6, 6));
    QFile whole(file("phone.heic"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QFile cut(file("cut.heic"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // The first 300 bytes keep the start of the file and lose the rest. whole is opened after
    // writeHeif has returned, and cut is flushed and closed when this function ends, before any
    // case reads it.
    cut.write(whole.read(300));
}

void TestViewImageWidget::init()
{
    m_window.reset(new QWidget);
    m_manager = new ImageManager(m_window.data());
    m_viewer = new ViewImageWidget(m_manager, m_window.data());
    m_viewer->setGeometry(0, 0, 800, 600);
    m_window->resize(800, 600);
    m_window->show();
    // Cases ask isVisible and map points to the screen, so the window has to be up before they
    // start.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
}

void TestViewImageWidget::cleanup()
{
    m_window.reset();
}

void TestViewImageWidget::show(const QString &name)
{
    // The spy is set up before the request so that no answer is missed. wait counts signals that
    // arrive after it begins, so this relies on the manager answering from the event loop and not
    // inside showFile.
    QSignalSpy loaded(m_manager, &ImageManager::imageLoaded);
    m_viewer->showFile(file(name));
    QVERIFY(loaded.wait(10000));
    QVERIFY(m_viewer->view()->isVisible());
}

// The figures fit a factor of 1.15 per notch, rounded: 100, 115, 132, 152 going in, and 100, 87,
// 76 going out. The last two rows take two steps but list one zoom, because the second step meets
// the limit and changes nothing.
void TestViewImageWidget::wheelZoom_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<QList<int>>("zooms");
    QTest::newRow("in from 100") << 100 << QList<int>{1, 1, 1} << QList<int>{115, 132, 152};
    QTest::newRow("out from 100") << 100 << QList<int>{-1, -1} << QList<int>{87, 76};
    QTest::newRow("in stops at 1000") << 950 << QList<int>{1, 1} << QList<int>{1000};
    QTest::newRow("out stops at 10") << 11 << QList<int>{-1, -1} << QList<int>{10};
}

void TestViewImageWidget::wheelZoom()
{
    QFETCH(int, start);
    QFETCH(QList<int>, steps);
    QFETCH(QList<int>, zooms);
    show("square.png");
    m_viewer->setZoom(start);
    QCOMPARE(m_viewer->view()->zoom(), start);
    // A zoom set by number puts the view in mode 3. The other modes seen in these tests are 0 for
    // a picture just shown, 1 after zooming in and 2 after zooming out.
    QCOMPARE(m_viewer->view()->zoomMode(), 3);

    QSignalSpy changed(m_viewer, &ViewImageWidget::zoomChanged);
    for (int step : steps)
        wheel(m_viewer->view()->viewport(), step * 120, Qt::ControlModifier);
    QList<int> announced;
    for (const QList<QVariant> &args : changed)
        announced << args.at(0).toInt();
    // Comparing the whole list also proves that a notch at the limit announces nothing: from 950,
    // two notches in give the single value 1000.
    QCOMPARE(announced, zooms);
    QCOMPARE(m_viewer->view()->zoomMode(), steps.last() > 0 ? 1 : 2);

    // The bar's range holds for values set from outside too.
    m_viewer->setZoom(5);
    QCOMPARE(m_viewer->view()->zoom(), 10);
    m_viewer->setZoom(5000);
    QCOMPARE(m_viewer->view()->zoom(), 1000);
}

// The viewer and the bar are connected both ways, which could send a change round in a circle.
// setZoomSilently breaks it: the bar takes the value over without emitting its own zoomChanged, so
// fromBar stays at 0 after a wheel step.
void TestViewImageWidget::barFollowsTheZoomSilently()
{
    ViewImageBar bar;
    connect(m_viewer, &ViewImageWidget::zoomChanged, &bar, &ViewImageBar::setZoomSilently);
    connect(&bar, &ViewImageBar::zoomChanged, m_viewer, &ViewImageWidget::setZoom);
    QSignalSpy fromBar(&bar, &ViewImageBar::zoomChanged);
    show("square.png");
    m_viewer->setZoom(100);
    wheel(m_viewer->view()->viewport(), 120, Qt::ControlModifier);
    QCOMPARE(bar.zoomBox()->slider()->value(), 115);
    QCOMPARE(fromBar.count(), 0);

    // The bar's slider sets the zoom the other way round.
    bar.zoomBox()->slider()->setValue(300);
    QCOMPARE(m_viewer->view()->zoom(), 300);
    QCOMPARE(m_viewer->view()->zoomMode(), 3);
}

// Follows one wheel through its roles: switching pictures, zooming with Ctrl, scrolling a large
// picture. The count in switched carries on through the whole function, so each check depends on
// the steps before it.
void TestViewImageWidget::wheelGuard()
{
    QSignalSpy switched(m_viewer, &ViewImageWidget::wheelChanged);
    QWidget *viewport = m_viewer->view()->viewport();
    show("square.png");
    // At 200x200 the picture fits the 800x600 view, so a plain wheel has nothing to scroll and
    // asks for another picture.
    QVERIFY(!m_viewer->view()->canScroll());
    wheel(viewport, -120, Qt::NoModifier);
    QCOMPARE(switched.count(), 1);
    QCOMPARE(switched.at(0).at(0).toDouble(), -120.0);

    // Just zoomed: the same gesture does not switch pictures.
    wheel(viewport, -120, Qt::ControlModifier);
    wheel(viewport, -120, Qt::NoModifier);
    QCOMPARE(switched.count(), 1);

    // A picture larger than the view scrolls under the wheel instead.
    m_viewer->setZoom(800);
    QVERIFY(m_viewer->view()->canScroll());
    QScrollBar *bar = m_viewer->view()->verticalScrollBar();
    const int before = bar->value();
    // Forty notches in a row move the scroll bar and the count stays at 1, so wheeling through a
    // large picture does not leave it.
    for (int i = 0; i < 40; ++i)
        wheel(viewport, -120, Qt::NoModifier);
    QVERIFY(bar->value() > before);
    QCOMPARE(switched.count(), 1);

    // Once it fits again and the gesture has ended, the wheel switches.
    m_viewer->setZoom(50);
    // The guard is released with time and not by an event the test could send, so it is polled for
    // up to three seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!m_viewer->view()->isWheelGuarded(), 3000);
    wheel(viewport, 120, Qt::NoModifier);
    QCOMPARE(switched.count(), 2);

    // Beside the view (over the error text) only a plain wheel switches.
    wheel(m_viewer, 120, Qt::NoModifier);
    wheel(m_viewer, 120, Qt::ShiftModifier);
    QCOMPARE(switched.count(), 3);
}

// Closing takes a left click beside the picture with no other button down. Each of the other rows
// breaks one of these conditions.
void TestViewImageWidget::closeOnRelease_data()
{
    QTest::addColumn<bool>("onPicture");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("closes");
    QTest::newRow("left click on the picture") << true << int(Qt::LeftButton) << int(Qt::LeftButton) << false;
    QTest::newRow("left click beside") << false << int(Qt::LeftButton) << int(Qt::LeftButton) << true;
    QTest::newRow("right click beside") << false << int(Qt::RightButton) << int(Qt::RightButton) << false;
    QTest::newRow("left with right held, beside")
        << false << int(Qt::LeftButton) << int(Qt::LeftButton | Qt::RightButton) << false;
}

void TestViewImageWidget::closeOnRelease()
{
    QFETCH(bool, onPicture);
    QFETCH(int, button);
    QFETCH(int, held);
    QFETCH(bool, closes);
    show("square.png");
    ViewImageWidget::PreviewWidget *view = m_viewer->view();
    const QPoint picture = view->mapFromScene(view->sceneRect().center());
    // The small picture sits in the middle of a view 800 wide, so a point 10 pixels from the left
    // edge is clear of it. The two itemAt checks below confirm both points before anything is
    // clicked.
    const QPoint beside(10, view->viewport()->height() / 2);
    QVERIFY(view->itemAt(picture));
    QVERIFY(!view->itemAt(beside));

    QSignalSpy closed(m_viewer, &ViewImageWidget::viewClose);
    const QPoint at = onPicture ? picture : beside;
    mouse(view->viewport(), QEvent::MouseButtonPress, at, Qt::MouseButton(button), Qt::MouseButtons(held));
    // Nothing is held after the release, also in the row with the right button down, so the viewer
    // has to remember that from the press.
    mouse(view->viewport(), QEvent::MouseButtonRelease, at, Qt::MouseButton(button), Qt::NoButton);
    QCOMPARE(closed.count(), closes ? 1 : 0);
}

void TestViewImageWidget::thumbnailFirstThenPicture()
{
    // The grid made the thumbnail already.
    QSignalSpy previews(m_manager, &ImageManager::previewLoaded);
    m_manager->requestPreview(file("photo.jpg"), QSize(434, 434));
    QVERIFY(previews.wait(10000));

    QSignalSpy images(m_manager, &ImageManager::imageLoaded);
    m_viewer->showFile(file("photo.jpg"));
    // Read before the event loop runs again, so this is the cached thumbnail and not the loaded
    // picture. 1600x1200 fitted into 434x434 is 434 by 325.5, cut to 325.
    QCOMPARE(m_viewer->currentImage().size(), QSize(434, 325));
    QVERIFY(m_viewer->view()->isVisibleTo(m_window.data()));
    QVERIFY(images.wait(10000));
    // The full picture arrives reduced to a height of 1080: 1600 * 1080 / 1200 = 1440.
    QCOMPARE(m_viewer->currentImage().size(), QSize(1440, 1080));
    QCOMPARE(m_viewer->view()->zoomMode(), 0);
}

void TestViewImageWidget::undecodableFileShowsTheError()
{
    QSignalSpy images(m_manager, &ImageManager::imageLoaded);
    m_viewer->showFile(file("notes.jpg"));
    // imageLoaded also comes when decoding fails, so the same signal ends the wait for a good and
    // a bad file.
    QVERIFY(images.wait(10000));
    QVERIFY(m_viewer->errorLabel()->isVisible());
    QVERIFY(!m_viewer->view()->isVisible());
    QCOMPARE(m_viewer->errorLabel()->text(), QStringLiteral("Мы не можем правильно открыть этот файл.\n"
                                                            "Скорее всего файл «notes.jpg» поврежден."));
    // A click beside the picture there closes the viewer too.
    QSignalSpy closed(m_viewer, &ViewImageWidget::viewClose);
    QTest::mouseClick(m_viewer, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(closed.count(), 1);
}

// An empty failure text marks a file that must open; the other rows give the exact message. The
// limit is 16384 * 16384 = 268435456 pixels, and huge.png has 20000 * 20000 = 400 million.
void TestViewImageWidget::loadingIsNoFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("failure");
    QTest::newRow("picture") << "photo.jpg" << QString();
    QTest::newRow("heic") << "phone.heic" << QString();
    QTest::newRow("damaged heic") << "cut.heic"
                                  << QStringLiteral("Мы не можем правильно открыть этот файл.\n"
                                                    "Скорее всего файл «cut.heic» поврежден.");
    QTest::newRow("damaged") << "notes.jpg"
                             << QStringLiteral("Мы не можем правильно открыть этот файл.\n"
                                               "Скорее всего файл «notes.jpg» поврежден.");
    QTest::newRow("past the limit") << "huge.png"
                                    << QStringLiteral("Мы не можем открыть файл «huge.png».\n"
                                                      "Изображение слишком большое: 20000 x 20000 пикселей.\n"
                                                      "Открыть можно изображение не больше 268 мегапикселей "
                                                      "(16384 x 16384).");
}

// Nothing cached: until the loader answers the viewer says it is opening the
// file; only the loader's failure makes it say why it cannot.
void TestViewImageWidget::loadingIsNoFailure()
{
    QFETCH(QString, name);
    QFETCH(QString, failure);
    // The header of huge.png can be read, so its message is about the size and not about damage.
    QImageReader reader(file("huge.png"));
    QCOMPARE(reader.size(), QSize(20000, 20000));

    QSignalSpy images(m_manager, &ImageManager::imageLoaded);
    m_viewer->showFile(file(name));
    QVERIFY(m_viewer->errorLabel()->isVisible());
    // Checked before the wait, while no answer from the loader has been handled yet.
    QCOMPARE(m_viewer->errorLabel()->text(), QStringLiteral("Открываем файл «%1»…").arg(name));
    QVERIFY(images.wait(10000));
    if (failure.isEmpty()) {
        QVERIFY(m_viewer->view()->isVisible());
        QVERIFY(!m_viewer->errorLabel()->isVisible());
        return;
    }
    QVERIFY(m_viewer->errorLabel()->isVisible());
    QVERIFY(!m_viewer->view()->isVisible());
    QCOMPARE(m_viewer->errorLabel()->text(), failure);
    // The text fits its bubble and the viewer.
    const QRect text = QFontMetrics(m_viewer->errorLabel()->font())
                           .boundingRect(m_viewer->errorLabel()->rect(), Qt::AlignCenter, failure);
    QVERIFY(m_viewer->rect().contains(text.adjusted(-20, -8, 20, 8)));
    // The row's name becomes part of the file name with dashes for spaces, so "past the limit" is
    // saved as viewer-past-the-limit.png.
    QVERIFY(m_viewer->grab().save(QStringLiteral(SCREENSHOT_DIR "/viewer-%1.png").arg(QTest::currentDataTag()).replace(' ', '-')));
}

void TestViewImageWidget::phonePhotoShownUpright_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("heic") << "phone.heic";
    QTest::newRow("avif") << "phone.avif";
}

// Its container turns it a quarter right, and its EXIF block says so too.
void TestViewImageWidget::phonePhotoShownUpright()
{
    QFETCH(QString, name);
    show(name);
    // At the screen's size, upright.
    const QImage shown = m_viewer->currentImage();
    // Cross-multiplied to compare the proportions without rounding: 320x240 turned upright is
    // 240x320, and a picture shown at 810x1080 gives 259200 on both sides. Turning it for the
    // container and again for EXIF would make a half turn, lie flat and fail here.
    QCOMPARE(shown.width() * 320, shown.height() * 240);
    const QImage upright = FormatPictures::quarters(QSize(320, 240)).transformed(QTransform().rotate(90));
    QVERIFY(FormatPictures::sameColours(FormatPictures::quarterColours(shown),
                                        FormatPictures::quarterColours(upright)));
}

namespace {

// A message handler is a plain function and cannot capture a local, so the collected warnings are
// kept at file level.
QStringList warnings;

void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        warnings << message;
}

} // namespace

// The page's texts are set before any file is shown, at every start.
void TestViewImageWidget::noFileAsksNothing()
{
    ViewImageWidget viewer(m_manager);
    warnings.clear();
    // Installed around the single call and put back before the checks, because a failing QCOMPARE
    // returns at once and would leave the handler in place for the cases that follow.
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    viewer.retranslate();
    qInstallMessageHandler(previous);
    QCOMPARE(warnings, QStringList());
    QVERIFY(viewer.errorLabel()->text().isEmpty());
}

// A key event starts out accepted, so the view has to ignore it actively for the press to go on to
// its parent. It does so when there is nothing to scroll, and keeps the key once the picture is
// wider than the view.
void TestViewImageWidget::arrowKeysPassWhenNothingScrolls()
{
    show("square.png");
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(m_viewer->view(), &left);
    QVERIFY(!left.isAccepted());

    m_viewer->setZoom(800);
    QScrollBar *bar = m_viewer->view()->horizontalScrollBar();
    const int before = bar->value();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(m_viewer->view(), &right);
    QVERIFY(right.isAccepted());
    QVERIFY(bar->value() > before);
}

void TestViewImageWidget::animationPlaysWithItsOwnDelays()
{
    // Found by its object name among the viewer's children, so renaming the timer breaks this
    // test.
    QTimer *timer = m_viewer->findChild<QTimer *>(QStringLiteral("frameTimer"));
    QVERIFY(timer);
    QList<QPair<QColor, int>> shown;
    // Qt runs slots in the order they were connected, so this one, added last, sees the frame and
    // interval the viewer has just set. The opening red frame is missing from the record because
    // it is shown before the first timeout.
    connect(timer, &QTimer::timeout, this, [&] {
        shown << qMakePair(centreColour(m_viewer->currentImage()), timer->interval());
    });
    QSignalSpy frames(m_manager, &ImageManager::animationLoaded);
    m_viewer->showFile(file("moving.gif"));
    QVERIFY(frames.wait(10000));
    QTRY_VERIFY_WITH_TIMEOUT(shown.size() >= 4, 10000);
    const QList<QPair<QColor, int>> expected{
        {QColor(Qt::green), 200}, {QColor(Qt::blue), 30}, {QColor(Qt::red), 50}, {QColor(Qt::green), 200}};
    // Four entries take the animation past its end: green, blue, back to red, green again. More
    // may have arrived by now, so the first four are compared.
    QCOMPARE(shown.mid(0, 4), expected);

    m_viewer->closeView();
    // A stopped timer also means the lambda above can no longer write to shown once this function
    // has returned.
    QVERIFY(!timer->isActive());
    QVERIFY(!m_viewer->isVisible());
}

EDITOR_APPLICATION_TEST_MAIN(TestViewImageWidget)
#include "tst_viewimagewidget.moc"

/*
 * Tests the about dialog through the text and buttons it shows. The label texts are gathered into
 * one string, and the checks look in it for the version line, the linked libraries and each
 * component's licence. The last test runs the dialog modally, and a zero timer clicks its close
 * button from inside that run.
 */
#include "dialogs/aboutdialog2.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"

#include "../widgettest.h"

#include <QDir>
#include <QTimer>

#include <opencv2/core/version.hpp>

namespace {

QString allText(QWidget *widget)
{
    QStringList texts;
    for (CWidgetText *label : widget->findChildren<CWidgetText *>())
        texts << label->text();
    return texts.join('\n');
}

} // namespace

class TestAboutDialog : public QObject
{
    Q_OBJECT

private slots:
    void versionLineFollowsTheApplication_data();
    void versionLineFollowsTheApplication();
    void namesWhatTheBuildLinks();
    void closeButtonEndsIt();
};

void TestAboutDialog::versionLineFollowsTheApplication_data()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("release") << "3.2.1";
    QTest::newRow("build") << "3.2.1.4567";
}

void TestAboutDialog::versionLineFollowsTheApplication()
{
    QFETCH(QString, version);
    QCoreApplication::setApplicationVersion(version);
    AboutDialog2 dialog;
    // The line break pins the end of the version: without it, "Версия: 3.2.1" would also be found
    // at the start of "Версия: 3.2.1.4567".
    QVERIFY(allText(&dialog).contains("Версия: " + version + "\n"));
}

void TestAboutDialog::namesWhatTheBuildLinks()
{
    AboutDialog2 dialog;
    const QString text = allText(&dialog);
    QVERIFY2(text.contains(QStringLiteral("Qt Toolkit, версия %1").arg(qVersion())), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("OpenCV, версия %1").arg(CV_VERSION)));
    // Nothing the build does not carry.
    for (const char *absent : {"OpenSSL", "libcurl", "heif", "libde265", "openjpeg"})
        QVERIFY2(!text.contains(absent, Qt::CaseInsensitive), absent);
    // The loop takes the dialog's own list, so a part added there without a version, licence or
    // notice fails here.
    for (const AboutDialog2::Component &part : AboutDialog2::components()) {
        QVERIFY2(!part.version.isEmpty(), qPrintable(part.name));
        QVERIFY(!part.licence.isEmpty() && !part.notice.isEmpty());
        QVERIFY(text.contains(part.licence));
    }
}

void TestAboutDialog::closeButtonEndsIt()
{
    QCoreApplication::setApplicationVersion("3.2.1");
    AboutDialog2 dialog;
    CButton *close = nullptr;
    for (CButton *button : dialog.findChildren<CButton *>()) {
        if (button->text() == "Закрыть")
            close = button;
    }
    QVERIFY(close);
    bool shown = false;
    QTimer::singleShot(0, &dialog, [&] {
        shown = QTest::qWaitForWindowExposed(&dialog);
        QTest::qWait(300);
        const QString path = QStringLiteral(SCREENSHOT_DIR "/about.png");
        QDir().mkpath(QFileInfo(path).absolutePath());
        dialog.grab().save(path);
        WidgetTest::click(close);
        // Not closed by the click: ends the run anyway.
        QTimer::singleShot(5000, &dialog, [&] { dialog.done(7); });
    });
    // The click has to end the run with 0. The fallback gives 7 after five seconds, so a button
    // that does nothing fails this line instead of hanging the test.
    QCOMPARE(dialog.exec(CWindow::CenteredOnParent), 0);
    QVERIFY(shown);
    QCOMPARE(dialog.contentWidget()->width(), 576);
}

EDITOR_THEMED_TEST_MAIN(TestAboutDialog)

#include "tst_aboutdialog.moc"

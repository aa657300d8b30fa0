/*
 * Drives the settings dialog through its main page and checks what ends up in the shared settings
 * provider and in its file on disk. init() runs before each test and puts the provider back to a
 * fresh home folder with update checks on, so no test depends on what another left behind. A
 * picked folder is expected to take effect at once and to survive a cancel, while the update check
 * box takes effect on done() but not on close(). Closed dialogs delete themselves, which the tests
 * wait for through a QPointer.
 */
#include "app/settingsprovider.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/settingsmainpage.h"
#include "uilib/widgets/cbutton.h"

#include "../filedialogshown.h"
#include "../pages/editor/editorapptest.h"

#include <QFileDialog>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Chooses the folder in the folder dialog that the page opens; an empty one cancels.
void chooseFolder(SettingsDialog *dialog, const QString &folder)
{
    // The answer is set up before the page opens its dialog, and as a local it lasts for this one
    // choice.
    WidgetTest::WhenFileDialogShown answer([folder](QFileDialog *shown) { WidgetTest::pickOrCancel(shown, folder); });
    dialog->findChild<SettingsMainPage *>()->chooseFolder();
}

QByteArray settingsFile()
{
    // Values still held in memory must reach the file before it is read, or a comparison would see
    // old content.
    settingsProvider()->sync();
    QFile file(settingsProvider()->fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void openingCreatesTheHomeFolder();
    void pickedFolderIsKeptOnCancel();
    void pickingTheStoredFolderWritesNothing();
    void updateCheck_data();
    void updateCheck();

private:
    CButton *folderButton(SettingsDialog *dialog) const;
    CButton *checkBox(SettingsDialog *dialog) const;

    // Replaced by init(), so each test has a folder of its own.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsDialog::init()
{
    // The reset deletes the previous test's folder with its content; the X's become random
    // letters, so the new path differs.
    m_dir.reset(new QTemporaryDir(QDir::homePath() + QStringLiteral("/settings-XXXXXX")));
    QVERIFY(m_dir->isValid());
    settingsProvider()->setHomePath(m_dir->filePath("home"));
    QVERIFY(QDir().mkpath(m_dir->filePath("home")));
    settingsProvider()->setUpdateCheckerEnabled(true);
    // Saved so that the file already holds the starting values when a test compares it before and
    // after.
    settingsProvider()->save();
}

CButton *TestSettingsDialog::folderButton(SettingsDialog *dialog) const
{
    // The page's buttons are told apart by being checkable: the folder button is not, the update
    // check box is.
    for (CButton *button : dialog->findChild<SettingsMainPage *>()->findChildren<CButton *>()) {
        if (!button->isCheckable())
            return button;
    }
    return nullptr;
}

CButton *TestSettingsDialog::checkBox(SettingsDialog *dialog) const
{
    for (CButton *button : dialog->findChild<SettingsMainPage *>()->findChildren<CButton *>()) {
        if (button->isCheckable())
            return button;
    }
    return nullptr;
}

void TestSettingsDialog::openingCreatesTheHomeFolder()
{
    // Three levels are missing, so the whole path has to be created, not just its last folder.
    const QString missing = m_dir->filePath("not/yet/there");
    settingsProvider()->setHomePath(missing);
    QPointer<SettingsDialog> dialog = new SettingsDialog;
    dialog->updateTexts();
    QVERIFY(QDir(missing).exists());
    QCOMPARE(folderButton(dialog)->text(), QDir::toNativeSeparators(missing));
    QVERIFY(checkBox(dialog)->isChecked());
    QCOMPARE(checkBox(dialog)->text(), QString("Автоматически проверять обновления"));
    delete dialog;
}

void TestSettingsDialog::pickedFolderIsKeptOnCancel()
{
    const QString picked = m_dir->filePath("picked");
    QVERIFY(QDir().mkpath(picked));
    QPointer<SettingsDialog> dialog = new SettingsDialog;
    dialog->updateTexts();
    // Made after the dialog, so it counts only what the choice itself sets off.
    QSignalSpy changed(settingsProvider(), &SettingsProvider::HomePathChanged);

    chooseFolder(dialog, picked);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(folderButton(dialog)->text(), QDir::toNativeSeparators(picked));

    dialog->done(0);
    // The QPointer turns null once the dialog is deleted; the macro keeps the event loop running
    // until then.
    QTRY_VERIFY(!dialog);
    QCOMPARE(settingsProvider()->homePath(), picked);
    // Native separators are for the button's text only; the stored path keeps forward slashes.
    QVERIFY(!settingsProvider()->homePath().contains('\\'));
    QVERIFY(settingsFile().contains("picked"));
}

void TestSettingsDialog::pickingTheStoredFolderWritesNothing()
{
    const QByteArray before = settingsFile();
    QPointer<SettingsDialog> dialog = new SettingsDialog;
    QSignalSpy changed(settingsProvider(), &SettingsProvider::HomePathChanged);
    QSignalSpy checks(settingsProvider(), &CSettingsStorage::updateCheckerEnabledChanged);

    chooseFolder(dialog, m_dir->filePath("home"));
    // A cancelled choice changes nothing either.
    chooseFolder(dialog, QString());
    QCOMPARE(folderButton(dialog)->text(), QDir::toNativeSeparators(m_dir->filePath("home")));

    dialog->done(1);
    QTRY_VERIFY(!dialog);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(checks.count(), 0);
    QCOMPARE(settingsFile(), before);
}

void TestSettingsDialog::updateCheck_data()
{
    QTest::addColumn<int>("closing");
    // Whether the check is still on after closing, given that it started on and was unticked.
    QTest::addColumn<bool>("kept");
    // -1: the title bar's close.
    QTest::newRow("save") << 1 << false;
    QTest::newRow("cancel") << 0 << false;
    QTest::newRow("title bar") << -1 << true;
}

void TestSettingsDialog::updateCheck()
{
    QFETCH(int, closing);
    QFETCH(bool, kept);

    QPointer<SettingsDialog> dialog = new SettingsDialog;
    QSignalSpy checks(settingsProvider(), &CSettingsStorage::updateCheckerEnabledChanged);
    checkBox(dialog)->setChecked(false);
    if (closing < 0)
        dialog->close();
    else
        dialog->done(closing);
    QTRY_VERIFY(!dialog);
    QCOMPARE(settingsProvider()->updateCheckerEnabled(), kept);
    // A change is announced once, when it is applied: one signal for done(1) or done(0), none for
    // close().
    QCOMPARE(checks.count(), kept ? 0 : 1);
    QSettings stored(settingsProvider()->fileName(), QSettings::IniFormat);
    QCOMPARE(stored.value("updateCheckerEnabled").toBool(), kept);
}

EDITOR_APP_TEST_MAIN(TestSettingsDialog)

#include "tst_settingsdialog.moc"

#include "app/settingsprovider.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/settingsmainpage.h"
#include "uilib/widgets/cbutton.h"

#include "../pages/editor/editorapptest.h"

#include <QFileDialog>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Answers the next folder dialog with the folder, or cancels it when empty.
void answerFolderDialog(const QString &folder)
{
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, folder] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            poll->stop();
            poll->deleteLater();
            if (folder.isEmpty()) {
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                return;
            }
            dialog->setDirectory(folder);
            dialog->selectFile(folder);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return;
        }
    });
    poll->start();
}

QByteArray settingsFile()
{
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

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsDialog::init()
{
    m_dir.reset(new QTemporaryDir(QDir::homePath() + QStringLiteral("/settings-XXXXXX")));
    QVERIFY(m_dir->isValid());
    settingsProvider()->setHomePath(m_dir->filePath("home"));
    QVERIFY(QDir().mkpath(m_dir->filePath("home")));
    settingsProvider()->setUpdateCheckerEnabled(true);
    settingsProvider()->save();
}

CButton *TestSettingsDialog::folderButton(SettingsDialog *dialog) const
{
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
    QSignalSpy changed(settingsProvider(), &SettingsProvider::HomePathChanged);

    answerFolderDialog(picked);
    dialog->findChild<SettingsMainPage *>()->chooseFolder();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(folderButton(dialog)->text(), QDir::toNativeSeparators(picked));

    dialog->done(0);
    QTRY_VERIFY(!dialog);
    QCOMPARE(settingsProvider()->homePath(), picked);
    QVERIFY(!settingsProvider()->homePath().contains('\\'));
    QVERIFY(settingsFile().contains("picked"));
}

void TestSettingsDialog::pickingTheStoredFolderWritesNothing()
{
    const QByteArray before = settingsFile();
    QPointer<SettingsDialog> dialog = new SettingsDialog;
    QSignalSpy changed(settingsProvider(), &SettingsProvider::HomePathChanged);
    QSignalSpy checks(settingsProvider(), &CSettingsStorage::updateCheckerEnabledChanged);

    answerFolderDialog(m_dir->filePath("home"));
    dialog->findChild<SettingsMainPage *>()->chooseFolder();
    // A cancelled choice changes nothing either.
    answerFolderDialog(QString());
    dialog->findChild<SettingsMainPage *>()->chooseFolder();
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
    QCOMPARE(checks.count(), kept ? 0 : 1);
    QSettings stored(settingsProvider()->fileName(), QSettings::IniFormat);
    QCOMPARE(stored.value("updateCheckerEnabled").toBool(), kept);
}

EDITOR_APP_TEST_MAIN(TestSettingsDialog)

#include "tst_settingsdialog.moc"

// A program killed outright (SIGKILL) while it saves over the opened picture
// and writes its settings and recent list: what it leaves must be the old
// file or the new one whole, and both of its own files must still read.

#include "app/recentsmodel.h"

#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picture slow enough to encode that kills land inside the write.
QImage noisyPicture()
{
    QImage image(1600, 1000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, int(random.bounded(256)));
    }
    return image;
}

} // namespace

class KillWhileSaving : public QObject
{
    Q_OBJECT

private slots:
    void killedAtRandomMoments();
};

void KillWhileSaving::killedAtRandomMoments()
{
    QTemporaryDir dir(QDir::home().filePath("kill-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath("picture.png");
    const QString other = dir.filePath("other.png");
    const QImage image = noisyPicture();
    QVERIFY(image.save(picture));
    QVERIFY(image.save(other));
    const QByteArray original = fileBytes(picture);

    QRandomGenerator random(2024);
    int killedMidSave = 0;
    QString settingsFile;
    QString recentFile;
    for (int round = 0; round < 6; ++round) {
        QProcess saver;
        saver.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        saver.start(QStringLiteral(SAVE_LOOP), {picture, other});
        QVERIFY(saver.waitForStarted());
        // Killed at once in the first rounds (during start-up and the first
        // writes), later at any moment of the saves.
        QByteArray output;
        const int saves = round < 2 ? 0 : int(random.bounded(3));
        while (output.count("saving") < saves + 1 && saver.state() == QProcess::Running) {
            saver.waitForReadyRead(100);
            output += saver.readAllStandardOutput();
        }
        QTest::qWait(int(random.bounded(round < 2 ? 400 : 250)));
        output += saver.readAllStandardOutput();
        QVERIFY2(saver.state() == QProcess::Running, output + saver.readAllStandardError());
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished(10000));
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);
        output += saver.readAllStandardOutput();
        const QByteArray errors = saver.readAllStandardError();
        QVERIFY2(!errors.contains("AddressSanitizer") && !errors.contains("runtime error:"), errors.constData());

        for (const QByteArray &line : output.split('\n')) {
            if (line.startsWith("files\t")) {
                const QList<QByteArray> fields = line.split('\t');
                settingsFile = QString::fromLocal8Bit(fields.value(1));
                recentFile = QString::fromLocal8Bit(fields.value(2));
            }
        }
        const QList<QByteArray> lines = output.trimmed().split('\n');
        if (lines.last().startsWith("saving"))
            ++killedMidSave;

        // The old bytes, or a new file that decodes whole.
        const QByteArray now = fileBytes(picture);
        if (now != original) {
            QImageReader reader(picture);
            const QImage saved = reader.read();
            QVERIFY2(!saved.isNull(), qPrintable(QString("round %1: %2").arg(round).arg(reader.errorString())));
            QCOMPARE(saved.size(), image.size());
            QCOMPARE(saved.pixel(saved.width() - 1, saved.height() - 1), image.pixel(image.width() - 1, image.height() - 1));
        }

        if (!settingsFile.isEmpty() && QFile::exists(settingsFile)) {
            QSettings settings(settingsFile, QSettings::IniFormat);
            QCOMPARE(settings.status(), QSettings::NoError);
            QVERIFY2(settings.value("lastOpenFilePath").toString().startsWith("/round/"), qPrintable(settings.value("lastOpenFilePath").toString()));
        }
        if (!recentFile.isEmpty() && QFile::exists(recentFile)) {
            RecentsModel recents(recentFile, 10);
            const QList<QFileInfo> files = recents.files();
            QVERIFY2(!files.isEmpty(), qPrintable(fileBytes(recentFile).toHex()));
            for (const QFileInfo &file : files)
                QVERIFY(file.absoluteFilePath() == picture || file.absoluteFilePath() == other);
        }
    }
    QVERIFY(!settingsFile.isEmpty());
    QVERIFY(QFile::exists(recentFile));
    // The kills did land inside saves, not only between them.
    QVERIFY2(killedMidSave > 0, "no kill landed inside a save");
}

QTEST_GUILESS_MAIN(KillWhileSaving)

#include "tst_killwhilesaving.moc"

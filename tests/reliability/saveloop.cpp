// Opens the given picture in the program's application object and, round
// after round, writes the settings, adds to the recent list and saves the
// picture over its own file, as the save command does once confirmed. The
// killing test stops it at random moments. Prints where its files are, then
// "saving <n>" before and "saved <n>" after each save.

#include "app/application.h"
#include "app/recentsmodel.h"
#include "app/settingsprovider.h"
#include "app/streamoperators.h"
#include "document/document.h"
#include "uilib/windows/cdialog.h"

#include <QTextStream>

int main(int argc, char **argv)
{
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("SaveLoop"));
    registerStreamOperators();
    const QString settingsFile = CApplicaiton::userFolderPath(QStringLiteral("settings.ini"));
    auto *settings = new SettingsProvider(settingsFile, QSettings::IniFormat, &app);
    app.setSettings(settings);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    const QString picture = arguments.at(1);
    const QString other = arguments.at(2);
    // No box may wait for a person; the save reports its failure by exit code.
    CDialog::setExecAnswer([](CDialog *) { return 0; });
    if (!app.init())
        return 5;
    app.openFile(picture);
    if (!app.document() || app.document()->filePath() != picture)
        return 3;

    QTextStream out(stdout);
    out << "files\t" << settingsFile << '\t' << CApplicaiton::userFolderPath(QStringLiteral("recentlist.dat"))
        << Qt::endl;
    for (int round = 0;; ++round) {
        settings->setLastOpenFilePath(QStringLiteral("/round/%1").arg(round));
        settings->sync();
        app.recentsModel()->add(round % 2 ? other : picture, true);
        out << "saving\t" << round << Qt::endl;
        if (!app.saveImage(QString(), nullptr, -1))
            return 4;
        out << "saved\t" << round << Qt::endl;
    }
}

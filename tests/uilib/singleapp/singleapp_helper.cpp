// A program run several times by the single-instance test.
//   serve                     become the running instance and print every
//                             message received as "message <hex of UTF-8>"
//   servebusy <ms>            the same, its GUI thread blocked for ms first
//   send <timeout> <text>     hand text to the running instance
//   sendfile <timeout> <path> hand the UTF-8 contents of a file over
// The first line printed is "primary" or "secondary". Exit codes: 0 delivered,
// 1 not delivered, 2 no running instance to send to, 3 another instance runs.
#include "uilib/singleapp/qtsingleapplication.h"

#include <QFile>
#include <QThread>

#include <cstdio>

namespace {

void printLine(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QtSingleApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    printLine(app.isRunning() ? "secondary" : "primary");

    if (mode == QLatin1String("serve") || mode == QLatin1String("servebusy")) {
        if (app.isRunning())
            return 3;
        QObject::connect(&app, &QtSingleApplication::messageReceived, [](const QString &message) {
            printLine("message " + message.toUtf8().toHex());
        });
        if (mode == QLatin1String("servebusy"))
            QThread::msleep(args.value(2).toULong());
        return app.exec();
    }

    if (mode == QLatin1String("send") || mode == QLatin1String("sendfile")) {
        if (!app.isRunning())
            return 2;
        QString message = args.value(3);
        if (mode == QLatin1String("sendfile")) {
            QFile file(message);
            if (!file.open(QIODevice::ReadOnly))
                return 4;
            message = QString::fromUtf8(file.readAll());
        }
        return app.sendMessage(message, args.value(2).toInt()) ? 0 : 1;
    }
    return 5;
}

#pragma once

#include "uilib/windows/cdialog.h"

#include <QList>

class CWidgetText;
class QHBoxLayout;

// The About box: logo, name, version, what the program does, the
// third-party components this build links with their licences, the site
// and a close button.
class AboutDialog2 : public CDialog
{
    Q_OBJECT

public:
    struct Component
    {
        QString name;
        QString version;
        QString licence;
        QString notice;
    };

    explicit AboutDialog2(QWidget *parent = nullptr);
    ~AboutDialog2() override;

    // What this build really links, with the versions it runs with.
    static QList<Component> components();

private:
    CWidgetText *makeLabel(int pixelSize, int weight, const QColor &color, const QString &text);
    QHBoxLayout *bulletLine(const QString &text, const QColor &spanColor, const QString &spanText);
};

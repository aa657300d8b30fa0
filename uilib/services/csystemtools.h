#pragma once

#include <QObject>

class HoverLeaveWorkaround;

// The process-wide services object. The program derives its own class from it
// and hands it out through CApplicaiton::createSystemTools.
class CSystemTools : public QObject
{
    Q_OBJECT

public:
    explicit CSystemTools(QObject *parent = nullptr);
    ~CSystemTools() override;

    // The running application's services object, made on first use.
    static CSystemTools *instance();

    HoverLeaveWorkaround *hoverLeaveWorkaround() const;

    // Sets up the theme; the application calls it once, right after creation.
    virtual void initStyle();

private:
    struct Private;
    Private *d;
};

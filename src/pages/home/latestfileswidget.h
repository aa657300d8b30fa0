#pragma once

#include "uilib/widgets/cpanel.h"

#include <QScopedPointer>

class ProjectCardWidget;

// The start page's list of recent files, one card each, newest first. It
// shows the list as it was when the page was made; a card's close button
// forgets its file, and the list hides once nothing is left.
class LatestFilesWidget : public CPanel
{
    Q_OBJECT
public:
    explicit LatestFilesWidget(QWidget *parent = nullptr);
    ~LatestFilesWidget() override;

    void retranslate();
    QList<ProjectCardWidget *> cards() const;

private:
    void forget(ProjectCardWidget *card);

    class Private;
    QScopedPointer<Private> d;
};

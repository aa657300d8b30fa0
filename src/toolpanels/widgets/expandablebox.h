#pragma once

#include "uilib/widgets/cpanel.h"

#include <QScopedPointer>

class QLayout;

// A titled section whose content slides open and shut when its header is
// clicked; it starts open.
class ExpandableBox : public CPanel
{
    Q_OBJECT

public:
    explicit ExpandableBox(QWidget *parent = nullptr);
    ~ExpandableBox() override;

    void setTitle(const QString &title);
    void setIcon(const QString &path);
    void addWidget(QWidget *widget);
    void addLayout(QLayout *layout, int stretch = 0);
    void setContentsMargins(const QMargins &margins);

private:
    void setExpanded(bool expanded);

    class Private;
    QScopedPointer<Private> d;
};

#pragma once

#include <QPointer>
#include <QScrollBar>

#include "uilib/style/cdrawable.h"

class QAbstractScrollArea;

// A themed scroll bar. The mirroring form replaces an area's own bar of its
// orientation: the area's hidden bar keeps scrolling the content and this
// one displays and edits it. Visibility mode 0: plain; 1: hidden while there
// is nothing to scroll; 2: in place but painting nothing then.
class CScrollBar : public QScrollBar, public CDrawable
{
    Q_OBJECT

public:
    CScrollBar(int styleType, Qt::Orientation orientation, int mode, QWidget *parent = nullptr,
               bool deferStyle = false);
    CScrollBar(int styleType, QAbstractScrollArea *area, Qt::Orientation orientation, int mode,
               QWidget *parent = nullptr, bool deferStyle = false);
    ~CScrollBar() override;

    bool isScrollAvailable() const;
    void syncWithSource();
    QScrollBar *source() const;
    int mode() const;

    void applyStyle() override;

signals:
    void scrollAvailableChanged(bool value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void init(int mode);

    QPointer<QScrollBar> m_source;
    int m_mode = 0;
};

#pragma once

#include <QLayout>

// A flow layout: items run left to right and wrap into a new row when the
// next one would cross the right edge. Its height follows the width.
class CCustomLayout : public QLayout
{
    Q_OBJECT

public:
    // Spacings of -1 take the parent's spacings.
    CCustomLayout(QWidget *parent, const QMargins &contentsMargins,
                  int horizontalSpacing, int verticalSpacing);
    ~CCustomLayout() override;

    void setHorizontalSpacing(int spacing);
    void setVerticalSpacing(int spacing);

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;

    // Places the items in rect (or only measures when testOnly) and returns
    // the height used, contents margins included.
    virtual int doLayout(const QRect &rect, QList<QLayoutItem *> items, bool testOnly);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override;
    void invalidate() override;

private:
    struct Private;
    Private *d;
};

#pragma once

#include <QScopedPointer>
#include <QWidget>

class PESpinBox;

// The width and height fields of a picture size side by side, each under
// its caption; a widget of the owner's may stand between them.
class SizeFields : public QWidget
{
    Q_OBJECT

public:
    explicit SizeFields(QWidget *parent = nullptr);
    ~SizeFields() override;

    PESpinBox *widthBox() const;
    PESpinBox *heightBox() const;
    // The widget, a child of this one, goes between the two fields.
    void setMiddleWidget(QWidget *widget);
    void retranslate();

private:
    class Private;
    QScopedPointer<Private> d;
};

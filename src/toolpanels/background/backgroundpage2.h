#pragma once

#include <QScopedPointer>
#include <QWidget>

class CButton;
class PreviewWidget;

// Step 2 of the background change: the new background (a colour or a
// picture), edge blur and border shift, cancel and apply. Only loading and
// removing the background picture's preview act.
class BackgroundPage2 : public QWidget
{
    Q_OBJECT
public:
    explicit BackgroundPage2(QWidget *parent = nullptr);
    ~BackgroundPage2() override;

    void retranslate();

    CButton *loadButton() const;
    CButton *removeButton() const;
    PreviewWidget *preview() const;

private:
    void loadBackground();
    void removeBackground();

    class Private;
    QScopedPointer<Private> d;
};

#pragma once

#include <QScopedPointer>
#include <QWidget>

class CButton;

// Step 1 of the background change: the means to select the foreground
// (automatic selection, brush, lasso) and the button to go on.
class BackgroundPage1 : public QWidget
{
    Q_OBJECT
public:
    explicit BackgroundPage1(QWidget *parent = nullptr);
    ~BackgroundPage1() override;

    void retranslate();
    CButton *continueButton() const;

signals:
    void next();

private:
    class Private;
    QScopedPointer<Private> d;
};

#pragma once

#include "uilib/windows/cdialog.h"

class CWidgetIcon;
class CWidgetText;

// The dialog of the message and input boxes: an icon beside (or above) a
// word-wrapped message, optional widgets below it and the result buttons.
class CDialogMessage : public CDialog
{
    Q_OBJECT
public:
    explicit CDialogMessage(QWidget *parent = nullptr, bool deferStyle = false);
    ~CDialogMessage() override;

    void setText(const QString &text);
    CWidgetText *messageLabel() const;
    CWidgetIcon *iconWidget() const;
    // An empty name hides the icon.
    void setIconName(const QString &name);
    void setSpacing(int spacing);
    // A line edit added without allowEmpty enables the default button only
    // while it holds text.
    void addWidget(QWidget *widget, bool allowEmpty);

private:
    void checkWrap();

    struct Private;
    Private *d;
};

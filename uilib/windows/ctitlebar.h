#pragma once

#include "uilib/widgets/cpanel.h"

class CButton;
class CWidgetIcon;
class CWidgetText;
class QHBoxLayout;

// The caption strip of a frameless window: icon, a title kept in the middle
// of the whole bar, two free areas for the application's widgets and the
// window buttons, which follow the window's state.
class CTitleBar : public CPanel
{
public:
    explicit CTitleBar(QWidget *window);
    ~CTitleBar() override;

    // Bits: 1 minimise, 2 maximise and restore, 4 close.
    void setButtons(int mask);
    // 1 minimise, 2 maximise, 4 close; the restore button has no kind.
    CButton *button(int kind) const;
    CWidgetIcon *iconWidget() const;
    CWidgetText *titleLabel() const;
    QHBoxLayout *titleLayout() const;
    // Where the application adds its own title-bar widgets.
    QHBoxLayout *secondaryLayout() const;

    void updateTexts();

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateButtons();
    void centerTitle();
    int trailingWidth() const;

    struct Private;
    std::unique_ptr<Private> d;
};

#pragma once

#include <QMap>

#include <functional>

#include "uilib/windows/cwindow.h"

class CPanel;
class QBoxLayout;

// The library's modal dialog: a frameless window with a content panel for
// the derived dialog's controls above a row of result buttons. A button
// registered with a result index finishes the dialog with that index.
class CDialog : public CWindow
{
    Q_OBJECT
public:
    CDialog(int styleType, int options, QWidget *parent, CWindow::ShadowType shadowType, bool deferStyle);
    explicit CDialog(QWidget *parent = nullptr, CWindow::ShadowType shadowType = CWindow::Default,
                     bool deferStyle = false);
    ~CDialog() override;

    // The button must be a CButton; a later button with the same index
    // replaces the earlier one in the map, and the first default stays.
    QWidget *addButton(int index, QWidget *button, bool isDefault, bool atFront);
    QWidget *button(int index) const;
    QWidget *defaultButton() const;

    CPanel *contentPanel() const;
    CPanel *buttonPanel() const;
    QBoxLayout *buttonLayout() const;

    // Blocks in an event loop of its own; the pressed button's index, or 0.
    virtual int exec(CWindow::ShowStrategy strategy = CWindow::CenteredOnParent);

    // Test seam: while set, exec first hands every dialog, as built, to the
    // answer. A result of 0 or more finishes the dialog with it unshown; a
    // negative one runs the dialog as usual (the answer may have queued input).
    using ExecAnswer = std::function<int(CDialog *dialog)>;
    static void setExecAnswer(ExecAnswer answer);
    virtual void showDialog(CWindow::ShowStrategy strategy = CWindow::CenteredOnParent);
    virtual void done(int index);

    void setVisible(bool visible) override;

protected:
    bool event(QEvent *e) override;

private:
    void dropPendingShow();

    struct Private;
    Private *d;
};

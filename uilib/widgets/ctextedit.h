#pragma once

#include <QPlainTextEdit>

#include "uilib/paint/cpaneldraw.h"

// The library's plain-text edit with the box painter; with auto height it
// asks its layout again whenever its document's size changes.
class CTextEdit : public QPlainTextEdit, public CPanelDraw
{
    Q_OBJECT

public:
    explicit CTextEdit(QWidget *parent = nullptr);
    ~CTextEdit() override;

    void setAutoHeight(bool on);
    bool autoHeight() const;

    using QPlainTextEdit::minimumSizeHint;
    using QPlainTextEdit::sizeHint;
    using QWidget::rect;
    using QWidget::update;

signals:
    void plainTextChanged(QString plainText);
    void focused(Qt::FocusReason reason);
    void focusLost();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Private;
    Private *d;
};

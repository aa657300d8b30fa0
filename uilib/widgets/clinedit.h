#pragma once

#include <QLineEdit>

#include <memory>

#include "uilib/paint/cpaneldraw.h"
#include "uilib/style/cdrawable.h"
#include "uilib/watchers/ceventfocus1.h"

class CAnimationWidget;
class CButton;
class CWidgetBase;

// The library's single-line text field: the box model behind the text, a
// leading icon, small widgets inside its right end (such as a clear
// button), and a password field that shows its text while focused.
class CLinEdit : public QLineEdit, public CPanelDraw, public CDrawable, public CEventFocus1
{
    Q_OBJECT
public:
    explicit CLinEdit(int styleType, QWidget *parent = nullptr);
    ~CLinEdit() override;

    void applyStyle() override;

    void setMargins(const QMargins &margins) override;
    void setPadding(const QMargins &padding) override;

    void setPasswordMode(bool on);
    bool passwordMode() const;
    void setIconName(const QString &path);
    void setIconMargins(const QMargins &margins);
    void setIconColors(const StateColors &colors);
    void setButtonSpacing(int spacing);
    void setCompactSizeHint(bool compact);

    CWidgetBase *addInnerWidget(CWidgetBase *widget);
    void addClearButton(bool clearOnEscape);
    CButton *clearButton() const;

    CAnimationWidget *animation() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    using QWidget::rect;
    using QWidget::update;

signals:
    void focused();
    void focusLost();
    void cancelPressed();

protected:
    bool event(QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void updateTextMargins();
    void layoutInnerWidgets();
    void onTextChanged(const QString &text);
    void clearText();
    int iconArea() const;
    int innerWidth() const;
    QSize hint(bool minimum) const;

    struct Private;
    std::unique_ptr<Private> d;
};

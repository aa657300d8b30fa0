#pragma once

#include "uilib/style/cpalette.h"

class QCursor;

// The editor's light theme with a green accent. It answers the editor's own
// ids (1000 and up) and the library ids it restyles; everything else goes to
// the library's base theme. Never installed by itself: VlStyle derives from it.
class Style : public Cpalette
{
    Q_OBJECT
public:
    explicit Style(QObject *parent);
    ~Style() override;

    int metric(int id) const override;
    QSize size(int id) const override;
    QMargins margins(int id) const override;
    QColor color(int role) const override;
    StateColors stateColors(int set) const override;
    QString iconPath(int id) const override;

    void setupWindow(CWindow *window, int type) override;
    void setupPanel(CPanelDraw *panel, int type) override;
    void setupLabel(QLabel *label, int type) override;
    void setupDelimiter(CDelimiter *delimiter, int type) override;
    void setupButton(CButtonDraw *button, int type, const QString &iconPath) override;
    void setupLineEdit(CLinEdit *lineEdit, int type) override;
    void setupSpinBox(CSpinBoxDraw *spinBox, int type) override;
    void setupSlider(CSlider *slider, int type) override;
    void reservedSetup(QWidget *widget, int type) override;
    void setupScrollArea(QAbstractScrollArea *area, int type) override;
    void setupScrollBar(QScrollBar *scrollBar, int type) override;
    void setupShadowLine(CChadowLine *line, int type) override;
    void setupIndicatorIcon(CIcon *icon) override;

    // The editor's mouse cursors by id (0 move, 1 and 2 closed and open hand,
    // 3 to 6 resizing, 7 to 10 rotating, 11 the blur brush); any other id
    // gives the arrow.
    static QCursor cursor(int id);
    // The canvas view's frame, background and overlay scroll bars.
    void applyViewStyleSheet(QWidget *widget);
};

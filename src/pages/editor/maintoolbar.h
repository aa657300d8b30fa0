#pragma once

#include "app/enums.h"
#include "uilib/widgets/cpanel.h"

#include <QMap>
#include <QScopedPointer>

class AbstractTool;
class CButton;
class QUndoGroup;

// The bar across the top of the editor page: the file menu, undo, redo and
// reset, one button per tool, and copy and save (save collage while the
// collage tool is current). It decides whether a tool switch the user asks
// for may happen and answers the page's hot keys that belong to it or to the
// file menu.
class MainToolBar : public CPanel
{
    Q_OBJECT
public:
    explicit MainToolBar(QWidget *parent = nullptr);
    ~MainToolBar() override;

    // A copy of the side bar's panels by tool.
    void setTools(const QMap<int, AbstractTool *> &tools);
    void setUndoGroup(QUndoGroup *group);
    // Checks the tool's button without a signal; the save area and the file
    // menu follow whether the tool is the collage maker.
    void setCheckedTool(int tool);
    void updateSaveEnabled();
    void disableSave();
    // True when the bar or its menu took the key.
    bool handleHotkey(int id);
    void retranslate();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void applyStyle() override;
    QSize minimumSizeHint() const override;

signals:
    void toolToggled(Enums::Tool tool);
    void saveClicked();
    void saveAsClicked();
    void flattenClicked();
    void saveCollageClicked();
    void copyClicked();

private:
    void onToolButtonToggled(CButton *button, const QVariant &userData);
    void onMenuToggled(bool checked);
    // Save collage in place of copy and save, and no saving from the menu.
    void setCollageMode(bool on);
    void onSaveButtonClicked();
    // Drops the save area's texts and narrows the tool buttons as far as the
    // bar's width asks, and gives them back when there is room.
    void adjustShrinkableButtons();
    void setToolButtonWidth(int width);
    void updateUndoButtons();

    class Private;
    QScopedPointer<Private> d;
};

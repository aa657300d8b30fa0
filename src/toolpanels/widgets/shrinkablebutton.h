#pragma once

#include "uilib/widgets/cbutton.h"

#include <QScopedPointer>

// A tool-bar button that can drop its text and keep only its icon, the text
// then becoming its tool tip. Its owner decides when.
class ShrinkableButton : public CButton
{
    Q_OBJECT

public:
    ShrinkableButton(int styleType, const QString &iconPath, QWidget *parent = nullptr);
    ~ShrinkableButton() override;

    void setFullText(const QString &text);
    void setShrunk(bool shrunk);
    bool isShrunk() const;
    // The width the button needs to show its full text.
    int fullTextWidth() const;

    QSize sizeHint() const override;
    void applyStyle() override;

private:
    void updateTexts();

    class Private;
    QScopedPointer<Private> d;
};

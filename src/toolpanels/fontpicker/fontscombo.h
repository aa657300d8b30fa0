#pragma once

#include "uilib/widgets/cbutton.h"

#include <QScopedPointer>

// A button that shows a font family and, while checked, the application's
// list of families to choose from. It reports whether the family has bold
// and italic faces.
class FontsCombo : public CButton
{
    Q_OBJECT

public:
    FontsCombo(int styleType, QWidget *parent = nullptr);
    ~FontsCombo() override;

    // An empty or unchanged name is ignored.
    void setFamily(const QString &family);
    void setFamilySilently(const QString &family);
    QString family() const;
    bool hasBold() const;
    bool hasItalic() const;

signals:
    void familyChanged(const QString &value);
    void hasBoldChanged(bool value);
    void hasItalicChanged(bool value);

private:
    void changeFamily(const QString &family, bool notify);

    class Private;
    QScopedPointer<Private> d;
};

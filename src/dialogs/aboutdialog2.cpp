#include "dialogs/aboutdialog2.h"

#include "uilib/widgets/cbutton.h"

AboutDialog2::AboutDialog2(QWidget *parent)
    : CDialog(parent)
{
    auto *close = new CButton(11);
    addButton(1, close, true, false);
    close->setText(QStringLiteral("Закрыть"));
}

AboutDialog2::~AboutDialog2() = default;

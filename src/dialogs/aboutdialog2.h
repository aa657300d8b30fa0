#pragma once

#include "uilib/windows/cdialog.h"

// The About box.
class AboutDialog2 : public CDialog
{
    Q_OBJECT

public:
    explicit AboutDialog2(QWidget *parent = nullptr);
    ~AboutDialog2() override;
};

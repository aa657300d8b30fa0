#include "dialogs/color/pipettedialog.h"

PipetteDialog::PipetteDialog(QObject *parent)
    : QObject(parent)
{
}

PipetteDialog::~PipetteDialog() = default;

void PipetteDialog::start()
{
}

/*
 * Passes the parent to QWidget and defines the base's virtual destructor.
 */
#include "toolpanels/selectors/interfaceselector.h"

InterfaceSelector::InterfaceSelector(QWidget *parent)
    : QWidget(parent)
{
}

InterfaceSelector::~InterfaceSelector() = default;

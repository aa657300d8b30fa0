#pragma once

#include "toolpanels/objectsettings/objectsettingsprovider.h"

#include "../../document/documentfixture.h"

// A document that, as in the program, reaches the settings panels through a
// provider and takes every panel edit through the select panel's connection.
struct EditingDocument : DocumentFixture
{
    EditingDocument()
    {
        document.setObjectSettingsProvider(&provider);
        QObject::connect(&provider, &ObjectSettingsProvider::valueChanged, &document, &Document::onChangedValue);
    }

    ObjectSettingsProvider provider;
};

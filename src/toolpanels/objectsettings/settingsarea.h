#pragma once

class ObjectSettingsProvider;
class QWidget;

// A provider of the panel's own inside a scroll area, as the tool panels
// show the settings of an object; the caller places the area.
struct SettingsArea
{
    QWidget *area = nullptr;
    ObjectSettingsProvider *provider = nullptr;
};

SettingsArea makeSettingsArea(QWidget *parent);

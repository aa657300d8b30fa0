#pragma once

class CSystemTools;
class VlStyle;

// Makes the editor's theme the current one: a VlStyle owned by the services
// object, registered with its style registry and selected, which re-themes
// every widget made so far. Called once at start-up.
VlStyle *installEditorTheme(CSystemTools *tools);

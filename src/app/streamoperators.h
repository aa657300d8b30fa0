#pragma once

// Makes the shared value types loadable from and storable in QVariant streams.
// Called once at start-up, before the settings are opened.
void registerStreamOperators();

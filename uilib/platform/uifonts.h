#ifndef UILIB_PLATFORM_UIFONTS_H
#define UILIB_PLATFORM_UIFONTS_H

// Makes the library's text family "Tahoma" resolve: registers the free
// replacement files when the system has them (once per process). Without
// them fontconfig's substitute is used.
void registerUiFonts();

#endif

// Command and control ids the framework defines for every program.
#pragma once

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#define ID_HELP 0xE146
#define ID_CONTEXT_HELP 0xE145
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141

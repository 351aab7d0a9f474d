#include "app/Viewer.h"

// The one and only application object. It has no name of its own, so the framework names the
// application after the executable.
CViewerApp theApp;

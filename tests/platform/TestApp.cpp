/*
 * Routes TestDialog's size, move, destroy and close messages to its logging handlers.
 */
#include "TestApp.h"

namespace quibtest {

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

}  // namespace quibtest

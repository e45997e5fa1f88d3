#include "platform/keyboard_break.h"

#include <windows.h>

namespace platform {

namespace {
    // Runs on a thread of its own that the console starts for the break.
    BOOL WINAPI end_with_255(DWORD event)
    {
        if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
            return FALSE;
        ::ExitProcess(255);
    }
}

void end_on_keyboard_break() { ::SetConsoleCtrlHandler(end_with_255, TRUE); }

}

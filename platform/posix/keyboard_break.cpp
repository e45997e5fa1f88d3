/*
 * Makes SIGINT end the process at once with status 255.
 */
#include "platform/keyboard_break.h"

#include <csignal>
#include <unistd.h>

namespace platform {

namespace {
    // _exit may be called in a signal handler; exit may not.
    extern "C" void end_with_255(int) { _exit(255); }
}

void end_on_keyboard_break()
{
    struct sigaction action { };
    action.sa_handler = end_with_255;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

}

/* A window manager that never maps a window: it takes the root window's
 * substructure redirect, so every map request comes to it, and answers none.
 * SDL then waits for the window to appear, as it does while a real window
 * manager is still starting. Prints "ready" once it holds the redirect; exits
 * 1 if another window manager holds it already. */
#include <X11/Xlib.h>
#include <stdio.h>

static int redirectRefused = 0;

static int NoteError(Display* display, XErrorEvent* error) {
    (void)display;
    redirectRefused |= error->error_code == BadAccess;
    return 0;
}

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "hold_maps: cannot open display\n");
        return 2;
    }
    XSetErrorHandler(NoteError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
    XSync(display, False);
    if (redirectRefused) {
        fprintf(stderr, "hold_maps: another window manager is running\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

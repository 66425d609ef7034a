#include "editor/Widget.h"

#include <cstdlib>

#include "editor/Recovery.h"
#include "video/LoadImage.h"
#include "video/ScreenLayout.h"

std::vector<Widget*> widgetList;

QuitButton::QuitButton() { QuitButton::load(); }

void QuitButton::load() {
    image = LoadImage("images\\quitbutton.bmp", false);
    x = QuitButtonX;
    y = QuitButtonY;
    w = QuitButtonSide;
    h = QuitButtonSide;
}

void QuitButton::onClick() {
    // The process ends here, past the frame loop's end: the last chance to
    // keep unsaved work (with extras).
    KeepWorkAtEnd();
    std::exit(0);
}

void DispatchClick(int x, int y) {
    for (Widget* widget : widgetList) {
        if (widget->holds(x, y)) widget->onClick();
    }
}

void DispatchPressAndRelease(int pressX, int pressY, int x, int y) {
    for (Widget* widget : widgetList) {
        if (widget->holds(pressX, pressY) && widget->holds(x, y)) widget->onClick();
    }
}

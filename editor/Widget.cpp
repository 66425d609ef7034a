#include "editor/Widget.h"

#include <cstdlib>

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

void QuitButton::onClick() { std::exit(0); }

void DispatchClick(int x, int y) {
    for (Widget* widget : widgetList) {
        if (widget->x < x && x < widget->x + widget->w && widget->y < y &&
            y < widget->y + widget->h) {
            widget->onClick();
        }
    }
}

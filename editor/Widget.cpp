#include "editor/Widget.h"

#include <cstdlib>

#include "video/LoadImage.h"

std::vector<Widget*> widgetList;

QuitButton::QuitButton() { QuitButton::load(); }

void QuitButton::load() {
    image = LoadImage("images\\quitbutton.bmp", false);
    x = 750;
    y = 550;
    w = 32;
    h = 32;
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

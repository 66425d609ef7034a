// Clickable screen rectangles with an image. The editor has one: the quit button.
#pragma once

#include <vector>

struct SDL_Surface;

// Widgets are never destroyed, so the base has no virtual destructor.
class Widget {
public:
    virtual void load() {}
    virtual void onClick() {}
    // (x, y) lies inside the rectangle, its edge lines excluded.
    bool holds(int x, int y) const {
        return this->x < x && x < this->x + w && this->y < y && y < this->y + h;
    }

    SDL_Surface* image = nullptr;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

protected:
    ~Widget() = default;
};

class QuitButton : public Widget {
public:
    QuitButton();
    // Loads images\quitbutton.bmp and places the button at (750, 550), 32 x 32.
    void load() override;
    // Ends the program at once with status 0; the map is not saved (with
    // extras, unsaved work is kept in its recovery file first).
    void onClick() override;
};

// Does not own the widgets.
extern std::vector<Widget*> widgetList;

// Calls onClick of every widget whose rectangle holds (x, y) strictly inside
// on all four sides, in list order.
void DispatchClick(int x, int y);
// As desktop buttons do: calls onClick of every widget that holds both the
// press point and the release point, in list order.
void DispatchPressAndRelease(int pressX, int pressY, int x, int y);

/* The floor of torq-map render: SDL started on its dummy driver, a 512 x 512
 * RGB picture read from a raw file, and the same libpng call that torq-map
 * makes to write it. Usage: floor-render IN.rgb OUT.png */
#include <SDL.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { Side = 512 };

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
    static unsigned char rgb[3 * Side * Side];
    FILE* in = fopen(argv[1], "rb");
    if (!in || fread(rgb, 1, sizeof rgb, in) != sizeof rgb) return 1;
    fclose(in);
    FILE* out = fopen(argv[2], "wb");
    if (!out) return 1;
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = Side;
    image.height = Side;
    image.format = PNG_FORMAT_RGB;
    image.flags = PNG_IMAGE_FLAG_FAST;
    const int written = png_image_write_to_stdio(&image, out, 0, rgb, 3 * Side, NULL);
    png_image_free(&image);
    if (fclose(out) != 0 || !written) return 1;
    SDL_Quit();
    return 0;
}

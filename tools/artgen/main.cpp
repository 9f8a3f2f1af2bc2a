// artgen: the picture generator of the build.
//
//   artgen svg IN.svg OUT.png WxH [--variant ID] [--grain N] [--vignette X,Y[,BOTTOM]] [--seed N]
//       --variant shows the group of class "variant" with that id and hides the others
//   artgen heroine OUTDIR            girlwalk-00.png .. girlwalk-37.png
//   artgen glow OUT.png SIZE         the soft light added over room 0's object
//   artgen track OUT.png             the options page's slider track
//   artgen blank OUT.png             a 1 x 1 transparent picture for unused slots
#include "finish.h"
#include "heroine.h"
#include "slider_track.h"
#include "svg_render.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage()
{
    std::fputs("usage: artgen svg IN.svg OUT.png WxH [--variant ID] [--grain N] [--vignette X,Y[,BOTTOM]] [--seed N]\n"
               "       artgen heroine OUTDIR\n"
               "       artgen glow OUT.png SIZE\n"
               "       artgen track OUT.png\n"
               "       artgen blank OUT.png\n",
               stderr);
    return 2;
}

bool writeSurface(cairo_surface_t* surface, const std::string& path)
{
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: %s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

bool parseSize(const char* text, int& width, int& height)
{
    return std::sscanf(text, "%dx%d", &width, &height) == 2 && width > 0 && height > 0 && width <= 8192 &&
           height <= 8192;
}

// X,Y darkens the top and bottom alike; X,Y,BOTTOM gives the bottom its own strength.
bool parseVignette(const char* text, Finish& finish)
{
    int fields = std::sscanf(text, "%lf,%lf,%lf", &finish.vignetteX, &finish.vignetteY, &finish.vignetteBottom);
    if (fields == 2)
        finish.vignetteBottom = finish.vignetteY;
    return fields >= 2;
}

int runSvg(int argc, char** argv)
{
    int width = 0;
    int height = 0;
    if (argc < 5 || !parseSize(argv[4], width, height))
        return usage();
    std::string css;
    Finish finish;
    for (int i = 5; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--variant") == 0)
            css = std::string(".variant{display:none} #") + argv[i + 1] + "{display:inline}";
        else if (std::strcmp(argv[i], "--grain") == 0)
            finish.grain = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            finish.seed = uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--vignette") != 0 || !parseVignette(argv[i + 1], finish))
            return usage();
    }
    cairo_surface_t* surface = renderSvg(argv[2], width, height, css);
    if (!surface)
        return 1;
    applyFinish(surface, finish);
    return writeSurface(surface, argv[3]) ? 0 : 1;
}

int runHeroine(const std::string& dir)
{
    for (int picture = 0; picture < HeroinePictures; ++picture) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, HeroineWidth, HeroineHeight);
        cairo_t* cr = cairo_create(surface);
        cairo_translate(cr, HeroineTopX, HeroineTopY);
        cairo_scale(cr, HeroineScale, HeroineScale);
        cairo_translate(cr, -HeroineTopX, -HeroineTopY);
        Pose pose = heroinePose(picture);
        Skeleton body = buildSkeleton(pose);
        drawHeroine(cr, pose);
        cairo_surface_flush(surface);
        addRimLight(surface);
        addDarkEdge(surface);
        drawHoldingHands(cr, body, pose, picture);
        drawContactShadow(cr, body);
        cairo_destroy(cr);
        char name[32];
        std::snprintf(name, sizeof name, "/girlwalk-%02d.png", picture);
        if (!writeSurface(surface, dir + name))
            return 1;
    }
    return 0;
}

// Warm candlelight: bright core, alpha falling smoothly to exactly 0 at the edge.
int runGlow(const std::string& path, int size)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    double r = size / 2.0;
    cairo_pattern_t* light = cairo_pattern_create_radial(r, r, 0.0, r, r, r);
    for (int i = 0; i <= 8; ++i) {
        double t = i / 8.0;
        double falloff = std::pow(1.0 - t, 2.2);
        cairo_pattern_add_color_stop_rgba(light, t, 1.0, 0.78 - 0.2 * t, 0.45 - 0.25 * t, falloff);
    }
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
    cairo_destroy(cr);
    return writeSurface(surface, path) ? 0 : 1;
}

int runBlank(const std::string& path)
{
    return writeSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1), path) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    std::string command = argv[1];
    if (command == "svg")
        return runSvg(argc, argv);
    if (command == "heroine")
        return runHeroine(argv[2]);
    if (command == "glow" && argc == 4)
        return runGlow(argv[2], std::atoi(argv[3]) > 0 ? std::atoi(argv[3]) : 128);
    if (command == "track")
        return writeSurface(drawSliderTrack(), argv[2]) ? 0 : 1;
    if (command == "blank")
        return runBlank(argv[2]);
    return usage();
}

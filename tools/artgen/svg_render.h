// Renders an SVG document into a cairo image surface of a given size.
#pragma once

#include <cairo.h>
#include <string>

// Returns a new ARGB32 surface of width x height with the document scaled to
// fill it, or null (with a message on standard error) when the file cannot
// be read. css, when not empty, is an extra user stylesheet: it selects one
// variant of a document that holds several (layers shown or hidden).
cairo_surface_t* renderSvg(const std::string& path, int width, int height, const std::string& css);

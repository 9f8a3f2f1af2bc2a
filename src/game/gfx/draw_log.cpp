/*
 * Copies a text draw's details into the vector drawLog points at, leaving the quad fields at their
 * defaults; null turns logging off.
 */
#include "gfx/draw_log.h"

std::vector<DrawRecord>* drawLog = nullptr;

void logTextDraw(const std::u16string& units, const TextRect& rect, uint32_t format, uint32_t colour)
{
    if (drawLog == nullptr)
        return;
    DrawRecord record;
    record.text = true;
    record.drawnText = units;
    record.rect = rect;
    record.format = format;
    record.colour = colour;
    drawLog->push_back(record);
}

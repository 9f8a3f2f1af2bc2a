// The glyph cache behind drawText.
#pragma once

// Forgets every cached glyph (the face was opened anew).
void clearGlyphCache();

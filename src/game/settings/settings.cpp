#include "settings/settings.h"

ProgressMarks progressMarks;

void readSettings() {}
void writeSettings() {}
void encodeSettings(uint8_t*) {}
void decodeSettings(const uint8_t*, size_t) {}

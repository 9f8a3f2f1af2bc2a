#include "story/progression.h"

void advanceStory() {}

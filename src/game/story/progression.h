// The door graph: which door of which room leads where.
#pragma once

void advanceStory();

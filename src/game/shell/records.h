// Puts every global record of the game back to its program-start value.
// Tests call it first so that none depends on another's leftovers.
#pragma once

void resetAllRecords();

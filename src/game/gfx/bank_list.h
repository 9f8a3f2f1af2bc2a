// The twelve sprite banks, the one list of them: BANK(global, pack, pictures)
// gives the bank's global, its pack pic/PACK.tad and how many pictures the
// game draws from it, in the order the load sequence fills them (the logo,
// which the boot's first tick loads, stands last). sprite.h and sprite.cpp
// expand it; assets/pic/CMakeLists.txt checks the packs it builds against
// it and scripts/contact-sheet reads the packs from it; the tests and the
// benchmarks go through bankTable.
BANK(loadBank, load, 1)
BANK(cursorBank, cursor, 1)
BANK(blackBank, black, 1)
BANK(titleBank, title, 7)
BANK(gamemapBank, gamemap, 4)
BANK(girlwalkBank, girlwalk, 38)
BANK(mapobjBank, mapobj, 23)
BANK(dialogBank, dialog, 6)
BANK(standBank, stand, 6)
BANK(cgBank, cg, 3)
BANK(optionBank, option, 6)
BANK(logoBank, logo, 1)

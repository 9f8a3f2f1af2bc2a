/*
 * Holds the dialogue as a table and steps through it with gameState.scriptLine and typedChars.
 * updateTypewriter first reveals the row, then waits for a press whose effect depends on the row:
 * the opening runs on from row to row, while the later rows stand alone. Clearing dialogueActive
 * ends a dialogue, since updateMap calls the typewriter only while it is 1.
 */
#include "story/script.h"

#include "audio/channels.h"
#include "input/input.h"
#include "records/game_state.h"

// Rows spoken by nobody hold nullptr in place of a name, so code that reads speakerName must allow
// for it.
static constexpr const char16_t* Varezev = u"Varezev";
static constexpr const char16_t* Zivi = u"Zivi";
static constexpr const char16_t* Yomika = u"Yomika";
static constexpr const char16_t* Durari = u"Durari";

// Rows 0 to 26 are the opening at the gate; 27, 28 and 30 are started by the
// room logic; 30 is the end of the game.
const ScriptLine script[ScriptRows] = {
    {0, 1, Varezev, u"We searched every home in the village.", 0},
    {1, 2, Zivi, u"Except here.", 0},
    {2, 3, Yomika, u"Then Mira is inside.", 0},
    {3, 4, Durari, u"My grandfather kept Gloamhall, years ago.", 0},
    {4, 2, Zivi, u"Durari, tell her what you know.", 0},
    {5, 4, Durari, u"The house takes people who go inside.", 0},
    {6, 2, Zivi, u"That's just a tale.", 0},
    {7, 1, Varezev, u"Is it...", 0},
    {8, 4, Durari, u"It is.", 0},
    {9, 3, Yomika, u"I'll bring her home.", 0},
    {10, 2, Zivi, u"Wait, Yomika!", 0},
    {11, 3, Yomika, u"No. Stay here, Zivi.", 0},
    {12, 4, Durari, u"Its door opens for one alone.", 0},
    {13, 2, Zivi, u"Then let Varezev go in for you.", 0},
    {14, 1, Varezev, u"I can't.", 0},
    {15, 0, nullptr, u"Varezev is pale.", 0},
    {16, 4, Durari, u"It took his twin.", 0},
    {17, 3, Yomika, u"She is my sister. Wait for us.", 0},
    {18, 4, Durari, u"So heed what Grandfather told me.", 0},
    {19, 0, nullptr, u"The wind dies.", 0},
    {20, 4, Durari, u"Hear me now.", 0},
    {21, 4, Durari, u"If hands seize you, pull left, right.", 0},
    {22, 3, Yomika, u"Okay.", 0},
    {23, 0, nullptr, u"The front door opens.", 0},
    {24, 3, Yomika, u"Mira, I'm on my way...", 0},
    {25, 0, nullptr, u"It slams shut.", 0},
    {26, 3, Yomika, u"Where are you...?", 0},
    {27, 3, Yomika, u"I can't open it...", 0},
    {28, 0, nullptr, u"The left is right.", 0},
    {29, 0, nullptr, u"A cold breath seeps out under the door...", 0},
    {30, 0, nullptr, u"The Demo is over.", 0},
};

// The first row past the opening; rows below it lead on to the next.
constexpr int32_t OpeningEnd = ScriptRowLockedDoor;

// A row outside the table has length 0, so the typewriter treats it as complete at once.
int32_t scriptTextLength(int32_t row)
{
    if (row < 0 || row >= ScriptRows)
        return 0;
    int32_t length = 0;
    for (const char16_t* c = script[row].text; *c != u'\0'; ++c)
        length += 1;
    return length;
}

// One character per tick; a complete line waits for the press that ends it,
// which must come on a later tick than the last character.
void updateTypewriter()
{
    const int32_t row = gameState.scriptLine;
    // A press during the reveal is ignored. "Except here." has 12 characters, so 12 ticks reveal
    // it and the 13th is the first to read a press.
    if (gameState.typedChars < scriptTextLength(row)) {
        gameState.typedChars += 1;
        return;
    }
    const bool clickOrConfirm = inputState.leftClick || actionFlags.confirmPressed;
    if (row < OpeningEnd) {
        if (!clickOrConfirm)
            return;
        gameState.scriptLine = row + 1;
        gameState.typedChars = 0;
        // The last opening row leaves scriptLine on OpeningEnd with nothing typed, but the
        // dialogue stops there.
        if (gameState.scriptLine == OpeningEnd) {
            gameState.dialogueActive = 0;
            playMusic(1);
        }
    } else if (row == ScriptRowLockedDoor || row == ScriptRowHint) {
        // Unlike the opening, these rows do not close on a mouse click.
        if (!actionFlags.confirmPressed)
            return;
        playEffect(1);
        gameState.dialogueActive = 0;
        gameState.typedChars = 0;
    } else if (row == ScriptRowClosing) {
        if (!clickOrConfirm)
            return;
        playEffect(1);
        gameState.typedChars = 0;
    }
}

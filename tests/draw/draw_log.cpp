/*
 * Turns the records that the graphics layer appends through drawLog into Drawn rows that tests can
 * compare and print. recordDraws points drawLog at a local vector while the given draw runs, then
 * passes each record through readRecord. rowsOf narrows such a list to one bank, and banksAtRest
 * walks bankTable to check that draws left the banks' quads in their default state.
 */
#include "draw/draw_log.h"

#include "gfx/sprite.h"

void PrintTo(const Drawn& drawn, std::ostream* out)
{
    *out << drawn.bank << "[" << drawn.slot << "] (" << drawn.left << "," << drawn.top << ")-(" << drawn.right
         << "," << drawn.bottom << ") alpha " << drawn.alpha << (drawn.mirrored ? " mirrored" : "")
         << (drawn.destAlpha ? " destAlpha" : "");
}

static Drawn readRecord(const DrawRecord& record)
{
    Drawn drawn;
    drawn.bank = record.text ? "text" : bankName(record.bank);
    drawn.slot = record.slot;
    if (record.text)
        return drawn;
    drawn.left = record.quad[0].x;
    drawn.top = record.quad[0].y;
    drawn.right = record.quad[3].x;
    drawn.bottom = record.quad[3].y;
    // Vertex 0 stands for the whole quad: a diffuse of 0x4BFFFFFF gives alpha 75.
    drawn.alpha = record.quad[0].diffuse >> 24;
    drawn.mirrored = record.quad[0].u < 0.0f;  // mirrored coordinates run from -1 to 0
    drawn.destAlpha = record.destAlpha;
    return drawn;
}

std::vector<Drawn> recordDraws(void (*draw)())
{
    std::vector<DrawRecord> log;
    drawLog = &log;
    draw();
    // The log is a local of this function, so the pointer has to be cleared before it goes out of
    // scope.
    drawLog = nullptr;
    std::vector<Drawn> rows;
    for (const DrawRecord& record : log)
        rows.push_back(readRecord(record));
    return rows;
}

std::vector<Drawn> rowsOf(const std::vector<Drawn>& rows, const std::string& bank)
{
    std::vector<Drawn> picked;
    for (const Drawn& row : rows)
        if (row.bank == bank)
            picked.push_back(row);
    return picked;
}

bool banksAtRest()
{
    const float restU[4] = {0, 1, 0, 1};
    const float restV[4] = {0, 0, 1, 1};
    for (const BankRow& row : bankTable)
        for (int i = 0; i < 4; ++i)
            if (row.bank->quad[i].diffuse != 0xFFFFFFFF || row.bank->quad[i].u != restU[i] || row.bank->quad[i].v != restV[i])
                return false;
    return true;
}

// What the hotspots of chapter 1 do when confirmed, room by room.
#pragma once

void reactRoomZero();      // the close-up, the locked door, the right-edge exit
void reactRoomOneDoors();
void reactRoomTwoDoors();  // each door also resets apparitionA
void reactRoomThreeDoors();
void reactRoomThreeHint();

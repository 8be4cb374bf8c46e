// What the game window's views hand on: the player's pointer and keys, in
// playfield coordinates, on the window's thread. The engine listens, reached
// through CEngineGate.
#pragma once

class CViewListener {
public:
    virtual void mouseDown(long x, long y) = 0;
    virtual void mouseUp() = 0;
    virtual void mouseMoved(long x, long y, unsigned long transit) = 0;
    virtual void keyDown(unsigned long key) = 0;

protected:
    ~CViewListener() = default;
};
